// AtomicSaveStreamed: replacing a whole file at once with what is written to it piece by piece.
#pragma once

#include <functional>

#include <QByteArrayView>
#include <QString>

namespace velmora {

// Replaces the whole file at once (temporary file + rename) with what
// `produce` hands to the writer it is given, so a large file never has to be
// held whole. A failed write or an exception from `produce` leaves the
// earlier file whole; a failed write throws velmora::Error(errorMessage).
using ChunkWriter = std::function<void(QByteArrayView)>;
void AtomicSaveStreamed(
    const QString& path, const std::function<void(const ChunkWriter&)>& produce, const QString& errorMessage);

} // namespace velmora
