// Text encodings of the suite's files (Windows-1252, UTF-8, UTF-16) and line splitting.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora {

// How a text file is stored. Ansi is Windows-1252 on every platform, so files
// stay exchangeable with Windows installations.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Encoding announced by a byte-order mark at the start, or Ansi without one.
TextEncoding DetectBom(QByteArrayView bytes);
// Length of the byte-order mark of that encoding (0 for Ansi).
int BomLength(TextEncoding encoding);

QString FromWindows1252(QByteArrayView bytes);
// Characters that have no Windows-1252 byte become '?'; ok tells whether all fit.
QByteArray ToWindows1252(QStringView text, bool* ok = nullptr);
bool FitsWindows1252(QStringView text);

// Decodes a whole file: the mark decides, the mark itself is dropped.
QString DecodeText(QByteArrayView bytes, TextEncoding* detected = nullptr);
// Encodes with the mark of the encoding (none for Ansi).
QByteArray EncodeText(QStringView text, TextEncoding encoding);

// No lost text: the encoding a file is written back in. A file read as UTF-8
// or UTF-16 keeps it; an Ansi file stays Ansi while its text fits, otherwise
// it moves to `unicodeFallback`.
TextEncoding LosslessEncoding(QStringView text, TextEncoding current, TextEncoding unicodeFallback);

// Splits at CR LF, LF or CR. A final line end does not add an empty line.
QStringList SplitLines(QStringView text);

} // namespace velmora
