// List files: reading with mark detection and writing Windows-1252 unless text would be lost.
#include "list_file.h"

#include "atomic_save.h"
#include "text_encoding.h"

namespace velmora {

QStringList ReadListFile(const QString& path)
{
    QStringList lines = SplitLines(DecodeText(ReadWholeFile(path)));
    lines.removeAll(QString());
    return lines;
}

void WriteListFile(const QString& path, const QStringList& entries)
{
    QString text;
    for (const QString& entry : entries)
        text += entry + QLatin1String("\r\n");
    const TextEncoding current = DetectBom(ReadWholeFile(path));
    AtomicSave(path, EncodeText(text, LosslessEncoding(text, current, TextEncoding::Utf8)));
}

} // namespace velmora
