// Opening addresses and files with the desktop.
#include "gui/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "common/data_folder.h"
#include "common/suite_registry.h"

namespace velmora {

// QUrl::fromUserInput completes an address typed without a scheme before the desktop gets it; the
// result is false when no handler could open it.
bool OpenAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool StartSuiteProgram(const QString& name)
{
    const SuiteProgram* known = FindSuiteProgram(name);
    // A registry entry whose name differs from the one asked for is refused, so only the exact
    // registry spelling starts anything.
    if (!known || known->name != name)
        return false;
#ifdef Q_OS_WIN
    const QString program = GetProgramFolder() + name + QStringLiteral(".exe");
#else
    const QString program = GetProgramFolder() + name;
#endif
    // The working folder is the program folder as well; false when the process could not be
    // launched.
    return QProcess::startDetached(program, {}, GetProgramFolder());
}

} // namespace velmora
