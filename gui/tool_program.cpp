// RunToolProgram's application set-up, centring and return to the launcher.
#include "gui/tool_program.h"

#include <QScreen>
#include <QWidget>

#include "common/data_folder.h"
#include "common/settings.h"
#include "gui/shell.h"

namespace velmora {

// Sets the application and display names, then the error policy, then where settings live, and
// only then creates the data folder. RunToolProgram calls it right after QApplication is built and
// before the single-copy check.
void PrepareToolProgram(const ToolProgramStart& start)
{
    QApplication::setApplicationName(SuiteProgramOf(start.program).name);
    QApplication::setApplicationDisplayName(start.displayName);
    SetErrorPolicy(start.errors);
    if (start.settingsBesideProgram)
        UseSettingsFromProgramFolder();
    EnsureDataFolder();
}

// Puts the window's centre on the centre of its screen's available area. For example, an available
// area centred at (960,520) and a 400×300 window whose rect centre is (199,149) give a move to
// (761,371). Without a screen, the window shows where it already is.
void ShowCentred(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
}

void ReturnToLauncher()
{
    StartSuiteProgram(SuiteProgramOf(SuiteProgramId::Velmora).name);
}

} // namespace velmora
