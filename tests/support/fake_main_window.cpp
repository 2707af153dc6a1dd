// FakeMainWindow: recording a details window's signals.
#include "support/fake_main_window.h"

#include "gui/details_window.h"

namespace velmora::test {

// Records each caption in order and counts the selection requests, running duringSelection from
// inside that signal's handler when it is set. For the four tracked commands, only those named in
// a signal are updated, so the rest keep the state last signalled for them.
void FakeMainWindow::attach(ProgramDetailsWindow* window)
{
    QObject::connect(window, &ProgramDetailsWindow::mainCaptionChanged,
        [this](const QString& caption) { captions.append(caption); });
    QObject::connect(window, &ProgramDetailsWindow::mainCommandsEnabled, [this](MainCommands which, bool on) {
        for (const MainCommand c : { MainCommand::SelectTool, MainCommand::SelectItem,
                 MainCommand::ReportTool, MainCommand::ReportItem })
            if (which & c)
                enabled.setFlag(c, on);
    });
    QObject::connect(window, &ProgramDetailsWindow::selectionRequested, [this] {
        ++selectionsOpened;
        if (duringSelection)
            duringSelection();
    });
}

} // namespace velmora::test
