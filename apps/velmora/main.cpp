// Velmora: the suite's launcher.
#include <QApplication>

#include "common/data_folder.h"
#include "common/suite_registry.h"
#include "gui/error_policy.h"
#include "gui/single_copy.h"
#include "launcher/launcher_window.h"
#include "launcher/launcher_windows.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(velmora::SuiteProgramOf(velmora::SuiteProgramId::Velmora).name);
    // Errors in handlers are logged and dropped; the launcher carries on.
    velmora::SetErrorPolicy(velmora::ErrorPolicy::Log);
    // This runs before the single-copy check, so even a second start that only hands over to the
    // running copy still ensures the data folder.
    velmora::EnsureDataFolder();
    const QString name = velmora::SuiteProgramOf(velmora::SuiteProgramId::Velmora).name;
    velmora::SingleCopy copy(name);
    // A second start passes control to the copy already running and exits with whatever that
    // hand-over returns; no window is built.
    if (!copy.IsFirst())
        return velmora::HandOverToRunningCopy(name);

    velmora::LauncherWindows windows;
    // The single-copy guard is given the main window before the window is first shown; app.exec
    // then runs until the application quits.
    copy.ShowOnRequest(windows.MainWindow());
    windows.MainWindow()->show();
    return app.exec();
}
