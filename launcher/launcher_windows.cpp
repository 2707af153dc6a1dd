// LauncherWindows: every window of the launcher, created at start and wired together.
#include "launcher_windows.h"

#include <QCoreApplication>
#include <QUrl>

#include "common/guarded.h"
#include "common/suite_registry.h"
#include "gui/shell.h"
#include "gui/single_copy.h"
#include "launcher/about.h"
#include "launcher/add_directory_dialog.h"
#include "launcher/app_restart.h"
#include "launcher/db_manager.h"
#include "launcher/db_table_page.h"
#include "launcher/delete_record_dialog.h"
#include "launcher/launcher_window.h"
#include "launcher/options_unit.h"
#include "launcher/suggest.h"
#include "launcher/suggest_answer_dialog.h"

namespace velmora {

// Returns nothing either way: a start that fails is only logged, so callers such as the restart
// handler carry on regardless.
void StartProgramLogged(const QString& program)
{
    if (!StartSuiteProgram(program))
        LogError(QStringLiteral("Unable to start ") + program);
}

LauncherWindows::LauncherWindows()
    : m_main(std::make_unique<Tvlm>())
{
    // m_dbManager is still null here; the lambda reads it only when TAbout calls it, and it is
    // assigned two lines below.
    m_about = new TAbout(
        [this](DatabaseKind kind) { return m_dbManager->Table(kind).RecordCount(); }, m_main.get());
    m_options = new TOptionsUnit(m_main.get());
    m_dbManager = new TDbManager(m_main.get());
    // DeleteWindow picks a slot by int(kind), so each slot must hold the dialog built for the kind
    // whose value is that index.
    m_delete[0] = new DeleteRecordDialog(DatabaseKind::WebDirectories, m_dbManager, m_main.get());
    m_addDir = new TArvent_AddDir(m_dbManager, m_main.get());
    m_delete[1] = new DeleteRecordDialog(DatabaseKind::FeedDirectories, m_dbManager, m_main.get());
    m_delete[2] = new DeleteRecordDialog(DatabaseKind::DownloadSites, m_dbManager, m_main.get());
    m_suggest = new TSuggest(m_main.get());
    m_restart = new TAppRestart(m_main.get());
    m_suggestOk = new SuggestAnswerDialog(SuggestAnswerDialog::Answer::Sent, m_main.get());
    m_suggestError = new SuggestAnswerDialog(SuggestAnswerDialog::Answer::Failed, m_main.get());

    Tvlm* main = m_main.get();
    // Each connection's third argument is its context object: the handler stops being called once
    // that object is destroyed.
    QObject::connect(main, &Tvlm::ProgramRequested, main, guarded(StartProgramLogged));
    QObject::connect(main, &Tvlm::OptionsRequested, m_options, guarded([this] { m_options->exec(); }));
    QObject::connect(
        main, &Tvlm::DatabaseManagementRequested, m_dbManager, guarded([this] { m_dbManager->exec(); }));
    QObject::connect(m_dbManager, &TDbManager::AddRequested, m_addDir, guarded([this] { m_addDir->exec(); }));
    // The kind from the manager's signal picks which of the three delete dialogs opens.
    QObject::connect(m_dbManager, &TDbManager::DeleteRequested, m_dbManager,
        guarded([this](DatabaseKind kind) { DeleteWindow(kind)->exec(); }));
    QObject::connect(main, &Tvlm::SuggestRequested, m_suggest, guarded([this] { m_suggest->exec(); }));
    // The answer dialog runs modally inside this handler, so TSuggest resets its fields only after
    // the user has closed it.
    QObject::connect(m_suggest, &TSuggest::Answered, m_suggest,
        guarded([this](bool sent) { (sent ? m_suggestOk : m_suggestError)->exec(); }));
    QObject::connect(main, &Tvlm::AboutRequested, m_about, guarded([this] { m_about->exec(); }));
    QObject::connect(m_about, &TAbout::DatabaseUpdated, m_about, guarded([this](DatabaseKind kind) {
        // The manager's copy is dropped, so nothing it holds can be written
        // over the new database; it shows the new records.
        m_dbManager->Page(kind)->Reopen();
        // The restart dialog opens only after the page is reopened, so the manager already shows
        // the new records.
        m_restart->exec();
    }));
    QObject::connect(m_about, &TAbout::InstallerReady, m_about, guarded([](const QString& installer) {
        // exit only asks the event loops to end once control returns to them, so the installer is
        // still opened before the launcher ends.
        QCoreApplication::exit(0);
        if (!OpenAddress(QUrl::fromLocalFile(installer).toString()))
            LogError(QStringLiteral("Unable to start ") + installer);
    }));
    QObject::connect(m_options, &TOptionsUnit::Confirmed, m_restart, guarded([this] { m_restart->exec(); }));
    QObject::connect(m_restart, &TAppRestart::RestartRequested, main, guarded([] {
        // Ends every event loop, the modal ones included, then the new
        // launcher starts while this one winds down, so it must not find
        // this one still running.
        QCoreApplication::exit(0);
        // A launcher running without a SingleCopy has nothing to release and goes straight on to
        // start the new copy.
        if (SingleCopy* copy = SingleCopy::Current())
            copy->Release();
        // The new launcher is started by the suite program name registered for Velmora.
        StartProgramLogged(SuiteProgramOf(SuiteProgramId::Velmora).name);
    }));
}

LauncherWindows::~LauncherWindows() = default;

DeleteRecordDialog* LauncherWindows::DeleteWindow(DatabaseKind kind) const
{
    // kind must convert to 0, 1 or 2, the slots the constructor fills; any other value reads past
    // the array.
    return m_delete[int(kind)];
}

} // namespace velmora
