#include "gui/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "common/data_folder.h"

namespace velmora {

bool OpenAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool StartSuiteProgram(const QString& name)
{
    static const QStringList known = {QStringLiteral("Velmora"), QStringLiteral("Arvent"),
        QStringLiteral("Brisel"), QStringLiteral("Castrel"), QStringLiteral("Elvane"),
        QStringLiteral("Dunmere")};
    if (!known.contains(name))
        return false;
#ifdef Q_OS_WIN
    const QString program = GetProgramFolder() + name + QStringLiteral(".exe");
#else
    const QString program = GetProgramFolder() + name;
#endif
    return QProcess::startDetached(program, {}, GetProgramFolder());
}

} // namespace velmora
