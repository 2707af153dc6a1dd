// vlm-fill: runs `vlm fill` with the browser engine; vlm starts it.
#include <QGuiApplication>

#include "vlm_command.h"

int main(int argc, char** argv)
{
    // No display needed: the page is never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return vlm::RunCommands(
        argc, argv, [](int& c, char** v) { return std::make_unique<QGuiApplication>(c, v); });
}
