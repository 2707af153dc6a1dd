// Elvane: tells search engines that a sitemap has changed.
#include <QApplication>
#include <QScreen>

#include "common/data_folder.h"
#include "common/guarded.h"
#include "common/suite_registry.h"
#include "gui/error_policy.h"
#include "gui/shell.h"
#include "sitemap_ping/ping.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(velmora::SuiteProgramOf(velmora::SuiteProgramId::Elvane).name);
    QApplication::setApplicationDisplayName(QStringLiteral("Elvane 5 Master"));
    velmora::SetErrorPolicy(velmora::ErrorPolicy::Log);
    velmora::EnsureDataFolder();

    int result = 0;
    bool launcher = false;
    {
        velmora::TPing window;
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
