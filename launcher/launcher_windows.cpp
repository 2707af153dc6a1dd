// LauncherWindows: every window of the launcher, created at start and wired together.
#include "launcher_windows.h"

#include <QCoreApplication>

#include "common/guarded.h"
#include "gui/shell.h"
#include "launcher/app_restart.h"
#include "launcher/launcher_window.h"
#include "launcher/options_unit.h"

namespace velmora {

void StartProgramLogged(const QString& program)
{
    if (!StartSuiteProgram(program))
        LogError(QStringLiteral("Unable to start ") + program);
}

LauncherWindows::LauncherWindows()
    : m_main(std::make_unique<Tvlm>())
{
    // The about window comes here once it exists.
    m_options = new TOptionsUnit(m_main.get());
    // Then the database manager, the add and delete dialogs and the suggest
    // window, as they are added.
    m_restart = new TAppRestart(m_main.get());
    // Then the two answer dialogs of the suggest window.

    Tvlm* main = m_main.get();
    QObject::connect(main, &Tvlm::ProgramRequested, main, guarded(StartProgramLogged));
    QObject::connect(main, &Tvlm::OptionsRequested, m_options, guarded([this] { m_options->exec(); }));
    QObject::connect(m_options, &TOptionsUnit::Confirmed, m_restart, guarded([this] { m_restart->exec(); }));
    QObject::connect(m_restart, &TAppRestart::RestartRequested, main, guarded([] {
        // Ends every event loop, the modal ones included, then the new
        // launcher starts while this one winds down.
        QCoreApplication::exit(0);
        StartProgramLogged(QStringLiteral("Velmora"));
    }));
}

LauncherWindows::~LauncherWindows() = default;

} // namespace velmora
