// AtomicSave: whole-file writes through a temporary file and a rename.
#include "atomic_save.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "error.h"

namespace velmora {

void AtomicSave(const QString& path, const QByteArray& bytes)
{
    AtomicSave(path, bytes, QStringLiteral("Unable to write to ") + path);
}

void AtomicSave(const QString& path, const QByteArray& bytes, const QString& errorMessage)
{
    // Unbuffered, so a short write (disk full, size limit) is seen here:
    // a buffered QSaveFile can commit a truncated file without noticing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw Error(errorMessage);
}

QByteArray ReadWholeFile(const QString& path, bool* exists)
{
    const bool isFile = QFileInfo(path).isFile();
    if (exists)
        *exists = isFile;
    if (!isFile)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace velmora
