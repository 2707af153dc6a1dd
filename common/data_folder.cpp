// Where the data folder is, and laying it out on first start.
#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "suite_registry.h"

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
    const QList<SuiteProgram> programs = SubmissionPrograms();
    QDir dir;
    dir.mkpath(data + QStringLiteral("db"));
    for (const SuiteProgram& program : programs)
        dir.mkpath(data + program.profileFolder);
    dir.mkpath(data + QStringLiteral("Downloads"));
    // The shipped databases lie in the program folder under the same names.
    for (const SuiteProgram& program : programs) {
        const QString target = data + program.database;
        const QString source = GetProgramFolder() + program.database;
        if (!QFile::exists(target) && QFile::exists(source))
            QFile::copy(source, target);
    }
}

} // namespace velmora
