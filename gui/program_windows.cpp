// ProgramWindows and RunSubmissionProgram: the windows of a submission program, created and wired at start.
#include "gui/program_windows.h"

#include <QApplication>

#include "common/data_folder.h"
#include "common/guarded.h"
#include "common/own_settings.h"
#include "common/suite_registry.h"
#include "gui/details_window.h"
#include "gui/error_policy.h"
#include "gui/shell.h"
#include "gui/single_copy.h"
#include "gui/submission_main_window.h"
#include "gui/submission_program.h"
#include "gui/submission_report_window.h"
#include "gui/submission_selection_window.h"
#include "submission/submission_record.h"

namespace velmora {

namespace {

// Records of the database the profile file has a record of.
int CountSubmitted(const SubmissionSelectionWindow& select, const QString& profileFile)
{
    SubmittedSet record;
    try {
        record = SubmittedSet::Load(profileFile);
    } catch (const std::exception& e) {
        LogError(QString::fromUtf8(e.what()));
        return 0;
    }
    int count = 0;
    if (record.size() == 0)
        return count;
    for (int row = 0, rows = select.RowCount(); row < rows; ++row) {
        if (record.contains(select.Cell(row, ListTitle)))
            ++count;
    }
    return count;
}

// The suite's name of the program, found by the profile folder it owns.
QString SuiteProgramName(const SubmissionProgram& program)
{
    for (const SuiteProgram& p : SubmissionPrograms()) {
        if (p.profileFolder == program.Traits().profileFolder)
            return p.name;
    }
    return program.Traits().applicationTitle;
}

} // namespace

ProgramWindows::ProgramWindows(SubmissionProgram& program)
    : m_program(program)
{
    // The session reads the directory list of the selection window, which is
    // created just after the main window.
    m_main = std::make_unique<SubmissionMainWindow>(
        program, [this](int row, int column) { return m_select ? m_select->Cell(row, column) : QString(); });
    SubmissionMainWindow* main = m_main.get();
    m_select = new SubmissionSelectionWindow(program, main);
    SubmissionSelectionWindow* select = m_select;
    m_report = new SubmissionReportWindow(
        program, [select]() -> const DirectoryTable* { return &select->Table(); }, main);
    SubmissionReportWindow* report = m_report;
    m_details = program.CreateDetailsWindows(main);
    ProgramDetailsWindow* details = m_details;

    // The main window opens the others modally.
    QObject::connect(main, &SubmissionMainWindow::detailsRequested, details, [details] { details->exec(); });
    QObject::connect(main, &SubmissionMainWindow::selectionRequested, select, [select] { select->exec(); });
    QObject::connect(main, &SubmissionMainWindow::reportRequested, report, [report] { report->exec(); });
    if (program.Traits().frame.stopClosesProfile)
        QObject::connect(
            main, &SubmissionMainWindow::sessionStopped, details, [&program] { program.CloseProfile(); });
    QObject::connect(main, &SubmissionMainWindow::closeAccepted, details,
        guarded([details] { details->SaveOpenProfile(); }));

    // What the details window changes on the main window.
    QObject::connect(details, &ProgramDetailsWindow::mainCaptionChanged, main, &QWidget::setWindowTitle);
    QObject::connect(
        details, &ProgramDetailsWindow::mainCommandsEnabled, main, &SubmissionMainWindow::EnableCommands);
    QObject::connect(
        details, &ProgramDetailsWindow::selectionRequested, main, &SubmissionMainWindow::SelectClick);

    // What the selection window changes on the main window.
    QObject::connect(select, &SubmissionSelectionWindow::directoriesTicked, main,
        &SubmissionMainWindow::DirectoriesTicked);
    QObject::connect(
        select, &SubmissionSelectionWindow::sessionStarted, main, &SubmissionMainWindow::StartSession);
    QObject::connect(
        select, &SubmissionSelectionWindow::selectionClosed, main, &SubmissionMainWindow::SelectionClosed);

    // The start page's steps and counts.
    main->SetDirectoryFacts({
        .directories = [select] { return select->RowCount(); },
        .checked = [select] { return select->CheckedCount(); },
        .submitted = [select](const QString& profileFile) { return CountSubmitted(*select, profileFile); },
    });
    QObject::connect(details, &QDialog::finished, main, &SubmissionMainWindow::RefreshStartPage);
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::RestoreLastPlace()
{
    const QString last = ReadOwnSetting(m_program.Traits().captionName, QStringLiteral("LastProfile"));
    if (!last.isEmpty() && m_details->OpenProfile(last))
        m_main->OfferResume();
    m_main->RefreshStartPage();
}

int RunSubmissionProgram(int argc, char** argv, SubmissionProgram& program)
{
    QApplication app(argc, argv);
    const QString title = program.Traits().applicationTitle;
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(title);
    SetErrorPolicy(ErrorPolicy::Log);
    EnsureDataFolder();
    const QString name = SuiteProgramName(program);
    SingleCopy copy(name);
    if (!copy.IsFirst())
        return HandOverToRunningCopy(name);

    int result = 0;
    {
        ProgramWindows windows(program);
        copy.ShowOnRequest(windows.MainWindow());
        // Only the start bench asks for this; it measures the time to first paint.
        windows.MainWindow()->ReportFirstPaint(qEnvironmentVariableIsSet("VELMORA_REPORT_FIRST_PAINT"));
        windows.MainWindow()->show();
        // The resume question waits until the window is on screen with its
        // start page, so the box opens over it.
        QObject::connect(windows.MainWindow(), &SubmissionMainWindow::startPageReady, windows.MainWindow(),
            guarded([&windows] { windows.RestoreLastPlace(); }), Qt::SingleShotConnection);
        result = app.exec();
        if (!windows.MainWindow()->LauncherRequested())
            return result;
    }
    StartSuiteProgram(SuiteProgramOf(SuiteProgramId::Velmora).name);
    return result;
}

} // namespace velmora
