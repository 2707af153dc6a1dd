#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velmora {

namespace {
QString WithSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}
} // namespace

QString GetDataFolder()
{
#ifdef Q_OS_WIN
    const QString base = qEnvironmentVariable("PUBLIC") + QStringLiteral("/Documents");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return WithSlash(base + QStringLiteral("/Velmora"));
}

QString GetProgramFolder()
{
    return WithSlash(QCoreApplication::applicationDirPath());
}

void EnsureDataFolder()
{
    const QString data = GetDataFolder();
    QDir dir;
    for (const char* sub : {"db", "arvent", "feed", "products", "Downloads"})
        dir.mkpath(data + QLatin1String(sub));
    const QString shipped = GetProgramFolder() + QStringLiteral("db/");
    for (const char* name : {"Arvent.csv", "Brisel.csv", "Castrel.csv"}) {
        const QString target = data + QStringLiteral("db/") + QLatin1String(name);
        const QString source = shipped + QLatin1String(name);
        if (!QFile::exists(target) && QFile::exists(source))
            QFile::copy(source, target);
    }
}

} // namespace velmora
