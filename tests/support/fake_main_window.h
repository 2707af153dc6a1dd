// FakeMainWindow: what a details window tells the main window through its signals, recorded for tests.
#pragma once

#include <functional>

#include <QStringList>

namespace velmora {
class ProgramDetailsWindow;
}

namespace velmora::test {

class FakeMainWindow final
{
public:
    void attach(ProgramDetailsWindow* window);

    bool selectEnabled = false;
    bool reportEnabled = false;
    QStringList captions;
    int selectionsOpened = 0;
    std::function<void()> duringSelection; // runs when the selection is asked for
};

} // namespace velmora::test
