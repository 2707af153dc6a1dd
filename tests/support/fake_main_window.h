// FakeMainWindow: what a details window tells the main window through its signals, recorded for tests.
#pragma once

#include <functional>

#include <QStringList>

#include "gui/details_window.h"

namespace velmora::test {

class FakeMainWindow final
{
public:
    void attach(ProgramDetailsWindow* window);

    MainCommands enabled; // the main window's commands as the details window last left them
    QStringList captions;
    int selectionsOpened = 0;
    std::function<void()> duringSelection; // runs when the selection is asked for
};

} // namespace velmora::test
