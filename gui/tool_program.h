// RunToolProgram: the start-up shared by the suite's one-window tools.
#pragma once

#include <QApplication>
#include <QString>

#include "common/suite_registry.h"
#include "gui/error_policy.h"
#include "gui/single_copy.h"

class QWidget;

namespace velmora {

struct ToolProgramStart
{
    SuiteProgramId program;
    QString displayName;
    ErrorPolicy errors = ErrorPolicy::Log;
    // options.ini beside the executable instead of in the data folder.
    bool settingsBesideProgram = false;
};

// The parts of RunToolProgram that do not depend on the window's type.
void PrepareToolProgram(const ToolProgramStart& start);
void ShowCentred(QWidget& window);
void ReturnToLauncher();

// Runs Window (a widget with LauncherRequested()) as the program's only window
// and starts the launcher after it when the user asked for it.
template <typename Window> int RunToolProgram(int argc, char** argv, const ToolProgramStart& start)
{
    QApplication app(argc, argv);
    PrepareToolProgram(start);
    const QString name = SuiteProgramOf(start.program).name;
    SingleCopy copy(name);
    if (!copy.IsFirst())
        return HandOverToRunningCopy(name);
    int result = 0;
    bool launcher = false;
    {
        Window window;
        copy.ShowOnRequest(&window);
        ShowCentred(window);
        result = app.exec();
        launcher = window.LauncherRequested();
    }
    if (launcher)
        ReturnToLauncher();
    return result;
}

} // namespace velmora
