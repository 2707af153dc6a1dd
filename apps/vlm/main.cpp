// vlm: the command-line companion. It links only the foundation and the
// rules, so it starts without Gui or the browser engine.
#include <QCoreApplication>

#include "vlm_command.h"

int main(int argc, char** argv)
{
    return vlm::RunCommands(
        argc, argv, [](int& c, char** v) { return std::make_unique<QCoreApplication>(c, v); });
}
