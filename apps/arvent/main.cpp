#include <QApplication>

#include "common/data_folder.h"
#include "common/guarded.h"
#include "gui/error_policy.h"
#include "gui/shell.h"
#include "website/arvent_program.h"
#include "gui/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Arvent"));
    QApplication::setApplicationDisplayName(QStringLiteral("Arvent"));
    velmora::SetErrorPolicy(velmora::ErrorPolicy::Log);
    velmora::EnsureDataFolder();

    int result = 0;
    {
        velmora::ArventWindows windows;
        // Only the start bench asks for this; it measures the time to first paint.
        windows.MainWindow()->ReportFirstPaint(qEnvironmentVariableIsSet("VELMORA_REPORT_FIRST_PAINT"));
        windows.MainWindow()->show();
        result = app.exec();
        if (!windows.MainWindow()->LauncherRequested())
            return result;
    }
    velmora::StartSuiteProgram(QStringLiteral("Velmora"));
    return result;
}
