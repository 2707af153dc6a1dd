// AtomicSave: replacing a whole file at once, so a failed write leaves the old one whole.
#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Replaces the whole file at once (temporary file + rename). On failure the
// earlier file stays whole and velmora::Error is thrown with
// "Unable to write to " + path.
void AtomicSave(const QString& path, const QByteArray& bytes);

// Same, with the caller's message on failure.
void AtomicSave(const QString& path, const QByteArray& bytes, const QString& errorMessage);

// Reads a whole file; empty when it is missing or unreadable.
QByteArray ReadWholeFile(const QString& path, bool* exists = nullptr);

} // namespace velmora
