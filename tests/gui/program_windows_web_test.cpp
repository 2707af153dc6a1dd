// Tests of ProgramWindows: the shared windows of a program wired to each other and to the program.
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "gui/browser_frame.h"
#include "gui/details_window.h"
#include "gui/program_windows.h"
#include "gui/submission_main_window.h"
#include "gui/submission_report_window.h"
#include "gui/submission_selection_window.h"
#include "support/directory_csv.h"
#include "support/fake_program.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

class ProgramWindowsTest : public ::testing::Test
{
protected:
    void Build()
    {
        // The database is written on every Build, so a test that builds again in a loop starts
        // from the same two directory rows.
        m_data.write(u"db/Arvent.csv"_s,
            test::kDirectoryHeader
                + "Alpha|about:blank|about:blank|1|English|free|0\r\n"
                  "Beta|about:blank|about:blank|2|English|free|0\r\n");
        // Tests change m_program before calling Build, so the windows are made with those
        // settings.
        m_windows = std::make_unique<ProgramWindows>(m_program);
        Main()->show();
    }
    SubmissionMainWindow* Main() const { return m_windows->MainWindow(); }
    QAction* Action(const QString& name) const { return Main()->findChild<QAction*>(name); }

    // The window that is modal while `action` runs, closed at once.
    static QWidget* ModalDuring(const std::function<void()>& action)
    {
        // seen is read by reference from the timer callback, which runs only once an event loop
        // spins, normally the nested loop of the modal window that action opens.
        QWidget* seen = nullptr;
        QTimer::singleShot(0, [&seen] {
            // qWaitFor keeps processing events while polling, so the modal window can finish
            // appearing; after 5000 ms it gives up.
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000))
                return; // nothing modal: seen stays null and the test says so
            seen = QApplication::activeModalWidget();
            // Rejecting a dialog ends its exec so action can return; a modal widget that is not a
            // QDialog is recorded but left open.
            if (auto* dialog = qobject_cast<QDialog*>(seen))
                dialog->reject();
        });
        action();
        return seen;
    }

    test::TempDataFolder m_data;
    test::FakeProgram m_program;
    std::unique_ptr<ProgramWindows> m_windows;
};

TEST_F(ProgramWindowsTest, MainWindowCommandsOpenTheOtherWindows)
{
    Build();
    // Each tool button's action paired with the window it must show modally.
    const std::pair<const char*, QWidget*> cases[] = {
        { "ArventDetailsTB", m_windows->DetailsWindow() },
        { "ArventSelectTB", m_windows->SelectionWindow() },
        { "ArventReportTB", m_windows->ReportWindow() },
    };
    for (const auto& [command, window] : cases) {
        SCOPED_TRACE(command);
        QAction* action = Action(QLatin1String(command));
        // Enabled first because QAction::trigger does nothing on a disabled action.
        action->setEnabled(true);
        EXPECT_EQ(ModalDuring([action] { action->trigger(); }), window);
    }
}

TEST_F(ProgramWindowsTest, DetailsWindowSignalsReachTheMainWindow)
{
    Build();
    ProgramDetailsWindow* details = m_windows->DetailsWindow();
    // The test emits the details window's signals itself, so only their connections to the main
    // window are checked.
    emit details->mainCaptionChanged(u"Arvent 5.5 [ Shop ]"_s);
    EXPECT_EQ(Main()->windowTitle(), u"Arvent 5.5 [ Shop ]"_s);

    // A program may switch the tool buttons without their menu items.
    emit details->mainCommandsEnabled(MainCommands(MainCommand::SelectTool) | MainCommand::ReportTool, true);
    EXPECT_TRUE(Action(u"ArventSelectTB"_s)->isEnabled());
    EXPECT_TRUE(Action(u"ArventReportTB"_s)->isEnabled());
    EXPECT_FALSE(Action(u"SelectDirectories1"_s)->isEnabled());
    EXPECT_FALSE(Action(u"GenerateSubmissionReport1"_s)->isEnabled());
    // Disabling with the wider kSelectCommands | kReportCommands groups turns the select tool
    // button off again.
    emit details->mainCommandsEnabled(kSelectCommands | kReportCommands, false);
    EXPECT_FALSE(Action(u"ArventSelectTB"_s)->isEnabled());

    EXPECT_EQ(ModalDuring([details] { emit details->selectionRequested(); }), m_windows->SelectionWindow());
}

TEST_F(ProgramWindowsTest, StopClosesTheProfileOnlyWhereTheProgramDoes)
{
    // Runs the same scenario once per trait value; m_program lives across both passes, hence the
    // reset of closes, and m_windows.reset() at the end destroys the windows before the next
    // Build.
    for (const bool closes : { true, false }) {
        SCOPED_TRACE(closes);
        m_program.traits.frame.stopClosesProfile = closes;
        m_program.closes = 0;
        Build();
        Main()->StartSession({ 0, 1 });
        ASSERT_TRUE(Main()->SessionShown());
        // The confirm callback answers yes, so pressing Stop ends the session without a blocking
        // question.
        Main()->BrowserFrame()->SetConfirm([](const QString&) { return true; }); // yes, stop
        Main()->BrowserFrame()->findChild<QPushButton*>(u"StopBtn"_s)->click();
        EXPECT_FALSE(Main()->SessionShown());
        EXPECT_EQ(Main()->windowTitle(), u"Arvent"_s);
        EXPECT_FALSE(Action(u"ArventSubmitTB"_s)->isEnabled());
        // The fake program counts profile closes: 1 when stopClosesProfile is true, 0 otherwise.
        EXPECT_EQ(m_program.closes, closes ? 1 : 0);
        m_windows.reset();
    }
}

// Failed saves of a record and of a report are said in words in the main
// window's status bar.
TEST_F(ProgramWindowsTest, FailedSavesAreSaidInTheStatusBar)
{
    Build();
    QLabel* panel = Main()->StatusPanel(0);

    // A profile folder that does not exist makes recording the submission fail.
    m_program.traits.profileFolder = u"no such folder/"_s;
    Main()->StartSession({ 0, 1 });
    // Next is pressed only after the browser frame stops being busy, waiting up to 15 s.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main()->BrowserFrame()->IsBusy(); }, 15000));
    Main()->BrowserFrame()->findChild<QPushButton*>(u"NextBtn"_s)->click();
    EXPECT_TRUE(panel->text().startsWith(u"The submission was not recorded: Unable to write"_s))
        << qPrintable(panel->text());

    SubmissionReportWindow* report = m_windows->ReportWindow();
    // The chosen path lies under a missing folder, so the save cannot create the file.
    report->SetChooseFile([this](QFileDialog&) { return m_data.file(u"no such folder/Report.html"_s); });
    EXPECT_ANY_THROW(report->SaveBtnClick()); // the handler ends; guarded() logs it
    EXPECT_TRUE(panel->text().startsWith(u"The report was not saved: Cannot create file"_s))
        << qPrintable(panel->text());
}

TEST_F(ProgramWindowsTest, NoSessionStartsWithoutAProfile)
{
    // With no profile name, the select command opens the details window instead of the selection
    // window, and StartSession shows nothing.
    m_program.profileName.clear();
    Build();
    Action(u"ArventSelectTB"_s)->setEnabled(true);
    EXPECT_EQ(ModalDuring([this] { Action(u"ArventSelectTB"_s)->trigger(); }), m_windows->DetailsWindow());
    Main()->StartSession({ 0, 1 });
    EXPECT_FALSE(Main()->SessionShown());
    EXPECT_EQ(Main()->SessionSize(), 0);
}

} // namespace
