// List files: the plain one-entry-a-line files (profile, feed and product lists, languages).
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The plain list files (profile, feed and product lists, languages): one
// entry per line, read with mark detection, lines split at CR LF, LF or CR.
// Empty lines are dropped.
QStringList ReadListFile(const QString& path);

// Writes Windows-1252 with CR LF; when an entry does not fit Windows-1252 the
// file is written as UTF-8 with mark instead, and a file that was UTF-8 or
// UTF-16 keeps its encoding. Atomic; throws "Unable to write to " + path.
void WriteListFile(const QString& path, const QStringList& entries);

} // namespace velmora
