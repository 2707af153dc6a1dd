// Dunmere: opens search engines' add-URL pages with the site's address filled in.
#include <QApplication>
#include <QScreen>

#include "common/data_folder.h"
#include "common/guarded.h"
#include "common/settings.h"
#include "common/suite_registry.h"
#include "engine_submit/dunmere.h"
#include "gui/error_policy.h"
#include "gui/shell.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(velmora::SuiteProgramOf(velmora::SuiteProgramId::Dunmere).name);
    QApplication::setApplicationDisplayName(QStringLiteral("Dunmere "));
    // Dunmere shows the message of an error a handler raises.
    velmora::SetErrorPolicy(velmora::ErrorPolicy::ShowMessage);
    // Its options.ini lies beside the program, not in the data folder.
    velmora::UseSettingsFromProgramFolder();
    velmora::EnsureDataFolder();

    int result = 0;
    bool launcher = false;
    {
        velmora::TDunmere window;
        if (const QScreen* screen = window.screen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
        result = app.exec();
        launcher = window.LauncherRequested();
    }
    if (launcher)
        velmora::StartSuiteProgram(velmora::SuiteProgramOf(velmora::SuiteProgramId::Velmora).name);
    return result;
}
