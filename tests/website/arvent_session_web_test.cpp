// Tests of Arvent put together: the main window, its details, selection, session and report over local pages.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/endpoints.h"
#include "common/ini_file.h"
#include "common/own_settings.h"
#include "gui/browser_frame.h"
#include "gui/home_frame.h"
#include "gui/program_windows.h"
#include "gui/submission_main_window.h"
#include "gui/submission_report_window.h"
#include "gui/submission_selection_window.h"
#include "submission/submission_record.h"
#include "support/page_eval.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"
#include "support/widget_actions.h"
#include "website/arvent_program.h"
#include "website/website_info.h"

using namespace velmora;
using velmora::test::TempDataFolder;
using velmora::test::TestServer;

namespace {

// Fixture that serves the directory pages from a local HTTP server and writes a four-row Arvent
// database pointing at it. It builds the program with its windows and shows the main window before
// each test.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& s = m_server.server();
        // Each directory's home page answers with a bare body; only the submit pages matter to the
        // tests.
        s.Get(R"(/dir/(\d+)/)",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/html"); });
        s.Get(R"(/submit/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The submit page for directory N has the heading "Directory N" and three named
            // fields: title, url and description. PageHeading and the fill count of 3 depend on
            // this markup.
            res.set_content("<!doctype html><html><body><h3>Directory " + std::string(req.matches[1])
                    + "</h3><form>Title <input name='title'><br>URL <input name='url'><br>"
                      "Description <textarea name='description'></textarea></form></body></html>",
                "text/html");
        });
        // Every rank query to this server gets the same fixed plain-text answer.
        s.Get("/tbr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Rank_1:1:6\n", "text/plain");
        });
        m_server.start();
        // Rank lookups go to the local server instead of the real host. TearDown clears this
        // override after the windows are gone.
        OverrideEndpoint(QLatin1String(endpoint::PageRankHost), m_server.url(QString()));

        // The data folder must exist before the database file is written into it.
        EnsureDataFolder();
        QByteArray csv = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
        const char* titles[] = { "Alpha Directory", "Beta Directory", "Gamma Directory", "Delta Directory" };
        // Row i points at /dir/i/ and /submit/i on the local server and has page rank i+2. Alpha
        // gets 2, Beta 3, Gamma 4 and Delta 5, so Alpha's frame shows "2/10".
        for (int i = 0; i < 4; ++i)
            csv += QByteArray(titles[i]) + "|" + m_server.url(QStringLiteral("/dir/%1/").arg(i)).toUtf8()
                + "|" + m_server.url(QStringLiteral("/submit/%1").arg(i)).toUtf8() + "|"
                + QByteArray::number(i + 2) + "|English|free|0\r\n";
        m_data.write(QStringLiteral("db/Arvent.csv"), csv);

        m_program = std::make_unique<ArventProgram>();
        m_windows = std::make_unique<ProgramWindows>(*m_program);
        Main()->show();
        // Lets the show and its layout finish before a test reads geometry or visibility.
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The windows are destroyed while the endpoint override is still in place.
        m_windows.reset();
        ClearEndpointOverrides();
    }

    SubmissionMainWindow* Main() const { return m_windows->MainWindow(); }
    TBrowserFrame* Frame() const { return Main()->BrowserFrame(); }
    SubmissionSelectionWindow* Select() const { return m_windows->SelectionWindow(); }
    TWebsiteInfo* Details() const { return m_program->WebsiteInfo(); }

    // Looks up a named child of any type. The check does not stop the test: a missing child is
    // reported by name, and nullptr is returned.
    template <typename T> static T* In(const QObject* parent, const char* name)
    {
        T* child = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QToolButton* Tool(const char* name) const { return In<QToolButton>(Main(), name); }
    QAction* Action(const char* name) const { return In<QAction>(Main(), name); }
    // The Browser menu counts as shown when its menu action in the menu bar is visible.
    bool BrowserMenuShown() const { return In<QMenu>(Main(), "Browser1")->menuAction()->isVisible(); }
    QString FrameLabel(const char* name) const { return In<QLabel>(Frame(), name)->text(); }

    // Reads the page's first h3 in the browser frame, or an empty string when the page has none,
    // such as a directory home page.
    QString PageHeading() const
    {
        return test::PageEval(Frame()->Page(),
            QStringLiteral("document.querySelector('h3') ? document.querySelector('h3').textContent : ''"))
            .toString();
    }

    // Waits until the page's "title" field holds the text.
    bool PageTitleBecomes(const QString& text) const
    {
        // Polls the page's title field for up to 10 seconds, because filling happens after the
        // page loads.
        return QTest::qWaitFor(
            [&] {
                return test::PageEval(
                           Frame()->Page(), QStringLiteral("document.getElementsByName('title')[0].value"))
                           .toString()
                    == text;
            },
            10000);
    }

    bool WaitIdle() const
    {
        // Waits up to 15 seconds for the browser frame to stop being busy.
        return QTest::qWaitFor([this] { return !Frame()->IsBusy(); }, 15000);
    }

    // Clicks the check box in the given row of the selection window's directory list, the way a
    // user does; a second click on the same row clears it.
    void Tick(int row) const { test::ClickCheckBox(In<QTableView>(Select(), "DirectoryList"), row); }

    // The start page once it has drawn what changed last (a change is drawn
    // on the next turn of the loop).
    const THomeFrame* Home() const
    {
        QCoreApplication::processEvents();
        return Main()->HomeFrame();
    }
    QString HomeText(const char* label) const { return In<QLabel>(Home(), label)->text(); }

    QString StepStates() const
    {
        QStringList states;
        for (StartStep step :
            { StartStep::Profile, StartStep::Details, StartStep::Select, StartStep::Submit })
            states << Home()->StepRow(step)->property("state").toString();
        return states.join(u',');
    }

    // Presses a step's button with the mouse until a modal window is open;
    // `inside` then runs in it. Returns the modal window.
    QWidget* PressStartButton(StartStep step, const std::function<void()>& inside) const
    {
        // A modal window started by the click runs its own event loop inside mouseClick, so only a
        // timer can act in it. Every 20 ms the timer checks for a modal widget. The first time one
        // appears, it keeps the widget and runs `inside` once; after that, the non-null modal
        // stops any further runs.
        QPushButton* button = Home()->StepButton(step);
        QWidget* modal = nullptr;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (modal || !QApplication::activeModalWidget())
                return;
            modal = QApplication::activeModalWidget();
            inside();
        });
        poll.start();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        (void)QTest::qWaitFor([&] { return modal != nullptr; }, 5000);
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        return modal;
    }

    // Creates and fills a profile in the details window, the way a user does.
    void CreateProfile(const QString& name) const
    {
        // Create makes the named profile. The profile then gets a URL, one title and one
        // description, and each list entry is added with its button. "Best Shop" is the title the
        // tests later expect to see filled into pages.
        Details()->show();
        In<QLineEdit>(Details(), "arventName")->setText(name);
        In<QPushButton>(Details(), "CreateBtn")->click();
        In<QLineEdit>(Details(), "WebsiteUrl")->setText(QStringLiteral("http://shop.example/"));
        In<QLineEdit>(Details(), "WebsiteTitle")->setText(QStringLiteral("Best Shop"));
        In<QToolButton>(Details(), "AddTitleBtn")->click();
        In<QLineEdit>(Details(), "WebsiteDescription")->setText(QStringLiteral("A shop for everything"));
        In<QToolButton>(Details(), "AddDescBtn")->click();
    }

    // Members are destroyed in reverse order. The windows and program go first, then the server,
    // and the temporary data folder last, after everything that could still write into it.
    TempDataFolder m_data;
    TestServer m_server;
    std::unique_ptr<ArventProgram> m_program;
    std::unique_ptr<ProgramWindows> m_windows;
};

} // namespace

TEST_F(MainWindowTest, StartsWithDefaultCaptionsAndCommands)
{
    // The default caption has two spaces before the version.
    EXPECT_EQ(Main()->windowTitle(), QStringLiteral("Arvent  5.5"));
    EXPECT_EQ(Action("HomeTB")->text(), QStringLiteral("   Home  "));
    EXPECT_EQ(Action("ArventSelectTB")->text(), QStringLiteral(" Select Directories"));
    EXPECT_FALSE(Tool("HomeTB")->icon().isNull());
    EXPECT_FALSE(Tool("ArventReportTB")->icon().isNull());
    EXPECT_TRUE(Tool("HomeTB")->isEnabled());
    EXPECT_TRUE(Tool("ArventDetailsTB")->isEnabled());
    // Without a profile or a ticked directory, Select, Submit and Report are off on the toolbar
    // and in the menus alike.
    for (const char* off : { "ArventSelectTB", "ArventSubmitTB", "ArventReportTB" })
        EXPECT_FALSE(Tool(off)->isEnabled()) << off;
    for (const char* off : { "SelectDirectories1", "SubmitWebsite1", "GenerateSubmissionReport1" })
        EXPECT_FALSE(Action(off)->isEnabled()) << off;
    EXPECT_EQ(Action("Exit1")->text(), QStringLiteral("Quit"));
    EXPECT_EQ(Action("Exit1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+X")));
    EXPECT_EQ(Action("Home1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_EQ(Action("SelectDirectories1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(Action("Back1")->shortcut(), QKeySequence(QStringLiteral("Alt+Backspace")));
    EXPECT_EQ(Action("Stop1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Del")));
    EXPECT_FALSE(BrowserMenuShown());
    EXPECT_TRUE(Main()->HomeFrame()->isVisible());
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_FALSE(Main()->ProgressBar()->isVisible());

    // Resizing: the progress bar follows the status bar's width; panel 1
    // stays inside the bar, after panel 0, which gives way on a narrow bar.
    for (const auto& [width, panel0] : { std::pair { 1000, 700 }, std::pair { 889, -1 } }) {
        SCOPED_TRACE(width);
        Main()->resize(width, 640);
        QCoreApplication::processEvents();
        const int offset = Main()->statusBar()->width() - 200;
        EXPECT_EQ(Main()->ProgressBar()->x(), offset);
        EXPECT_EQ(Main()->StatusPanel(0)->width(), panel0 > 0 ? panel0 : offset);
        const QRect panel1 = Main()->StatusPanel(1)->geometry();
        EXPECT_EQ(panel1.left(), Main()->StatusPanel(0)->width());
        EXPECT_GT(panel1.width(), 100);
        EXPECT_LT(panel1.right(), Main()->statusBar()->width());
    }
    Main()->resize(1000, 640);
    QCoreApplication::processEvents();
    test::SaveShot(Main(), QStringLiteral("arvent_main_home"));

    Main()->close();
    // Closing with no profile open still asks for the launcher.
    EXPECT_TRUE(Main()->LauncherRequested()) << "closing starts the launcher even without a profile";
}

TEST_F(MainWindowTest, HandTickingEnablesSubmitAndTheBrowserMenu)
{
    Select()->show();
    // Ticking one row turns on Submit, the Browser menu and Report.
    Tick(1);
    EXPECT_TRUE(Tool("ArventSubmitTB")->isEnabled());
    EXPECT_TRUE(Action("SubmitWebsite1")->isEnabled());
    EXPECT_TRUE(BrowserMenuShown());
    EXPECT_TRUE(Tool("ArventReportTB")->isEnabled());
    // Unticking the only row turns Submit and the Browser menu off again, but Report stays
    // enabled.
    Tick(1);
    EXPECT_FALSE(Tool("ArventSubmitTB")->isEnabled());
    EXPECT_FALSE(Action("SubmitWebsite1")->isEnabled());
    EXPECT_FALSE(BrowserMenuShown());
    EXPECT_TRUE(Action("GenerateSubmissionReport1")->isEnabled());
    Select()->reject();
}

TEST_F(MainWindowTest, SubmitWithoutSessionOpensSelectionThenShowsHome)
{
    CreateProfile(QStringLiteral("Shop"));
    Details()->close();
    // One directory ticked and the selection closed: Submit is usable, but
    // there is no session yet.
    Select()->show();
    Tick(1);
    Select()->reject();
    ASSERT_TRUE(Tool("ArventSubmitTB")->isEnabled());
    // WhileModal runs the first function inside the modal window that the second one opens. Here
    // Submit without a session opens the selection window, where Alpha is added to the ticked Beta
    // before Next.
    test::WhileModal(
        [this] {
            Tick(0);
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [this] { Tool("ArventSubmitTB")->click(); });
    // The session is prepared, but this Submit ends on the home page.
    EXPECT_EQ(Frame()->SessionSize(), 2);
    EXPECT_FALSE(Main()->SessionShown());
    EXPECT_FALSE(BrowserMenuShown());
    EXPECT_FALSE(Tool("ArventReportTB")->isEnabled());

    // The second Submit shows the session that the first one prepared.
    Tool("ArventSubmitTB")->click();
    EXPECT_TRUE(Main()->SessionShown());
    EXPECT_TRUE(BrowserMenuShown());
    EXPECT_TRUE(Tool("ArventReportTB")->isEnabled());
    EXPECT_EQ(FrameLabel("CurrentDir"), QStringLiteral("Alpha Directory"));
    EXPECT_TRUE(WaitIdle());
}

TEST_F(MainWindowTest, WizardFromProfileToRecordedSession)
{
    CreateProfile(QStringLiteral("Shop"));
    // A profile's records live in the program's folder under the profile's name with the .vlm
    // suffix.
    const QString file = m_data.file(QStringLiteral("arvent/Shop.vlm"));
    // The record from an earlier session: Beta is done.
    MarkDirectorySubmitted(file, QStringLiteral("Beta Directory"));

    // Next in the details window opens the selection window. There, "not submitted" picks Alpha,
    // Gamma and Delta, leaving out the recorded Beta, hence a session of 3.
    test::WhileModal(
        [this] {
            In<QRadioButton>(Select(), "SelectDirNotSubRadio")->click();
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [this] { In<QPushButton>(Details(), "NextBtn")->click(); });
    EXPECT_EQ(Main()->windowTitle(), QStringLiteral("Arvent [ Shop ]"));
    ASSERT_EQ(Frame()->SessionSize(), 3);
    EXPECT_TRUE(Main()->SessionShown());
    EXPECT_TRUE(BrowserMenuShown());
    for (const char* on : { "ArventSelectTB", "ArventSubmitTB", "ArventReportTB" })
        EXPECT_TRUE(Tool(on)->isEnabled()) << on;
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(FrameLabel("CurrentDir"), QStringLiteral("Alpha Directory"));
    // PrText shows Alpha's rank from the database (0+2). PrLbl shows question marks until a rank
    // is known.
    EXPECT_EQ(FrameLabel("PrText"), QStringLiteral("2/10"));
    EXPECT_EQ(FrameLabel("PrLbl"), QStringLiteral("\?\?/10"));

    // Next records Alpha and moves to Gamma, the second entry of the session, whose submit page is
    // /submit/2.
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_EQ(FrameLabel("CurrentDir"), QStringLiteral("Gamma Directory"));
    EXPECT_EQ(FrameLabel("PrLbl"), QStringLiteral("6/10"));
    EXPECT_EQ(PageHeading(), QStringLiteral("Directory 2"));

    // Home keeps the session; Submit shows it again at the same directory.
    Tool("HomeTB")->click();
    EXPECT_FALSE(Main()->SessionShown());
    EXPECT_FALSE(BrowserMenuShown());
    Tool("ArventSubmitTB")->click();
    EXPECT_TRUE(Main()->SessionShown());
    EXPECT_EQ(Frame()->CurrentPosition(), 1);
    EXPECT_EQ(FrameLabel("CurrentDir"), QStringLiteral("Gamma Directory"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(PageHeading(), QStringLiteral("Directory 2"));
    // The page was filled from the profile when it had loaded.
    ASSERT_TRUE(PageTitleBecomes(QStringLiteral("Best Shop")));
    // The status bar says how many fields the run filled.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Main()->StatusPanel(0)->text() == QStringLiteral("Filled 3 fields"); }, 5000))
        << qPrintable(Main()->StatusPanel(0)->text());

    // Progress of the page drives the main window's bar.
    Frame()->BrowserProgressChange(50, 200);
    EXPECT_EQ(Main()->ProgressBar()->value(), 25);
    EXPECT_TRUE(Main()->ProgressBar()->isVisible());
    test::SaveShot(Main(), QStringLiteral("arvent_main_session"));
    Frame()->BrowserProgressChange(0, 0);
    EXPECT_FALSE(Main()->ProgressBar()->isVisible());

    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_EQ(FrameLabel("CurrentDir"), QStringLiteral("Delta Directory"));
    // Finish is enabled once the last directory of the session is reached.
    EXPECT_TRUE(In<QPushButton>(Frame(), "FinishBtn")->isEnabled());

    // Finish records the last directory, then opens the report.
    test::WhileModal([this] { m_windows->ReportWindow()->reject(); },
        [this] { In<QPushButton>(Frame(), "FinishBtn")->click(); });
    // Beta came from the earlier record, Alpha and Gamma from Next, and Delta from Finish.
    for (const char* title : { "Alpha Directory", "Beta Directory", "Gamma Directory", "Delta Directory" })
        EXPECT_TRUE(IsDirectorySubmitted(file, QString::fromLatin1(title))) << title;
}

// The start page leads through the four steps and follows them: the open
// profile, the steps done, the count of directories submitted to; its
// buttons do what the menu items do.
TEST_F(MainWindowTest, StartPageFollowsTheSteps)
{
    // At first, only the Profile step is current, and the submitted count is hidden.
    EXPECT_EQ(StepStates(), QStringLiteral("current,todo,todo,todo"));
    EXPECT_EQ(HomeText("ProfileLabel"), QStringLiteral("No website profile is open yet."));
    EXPECT_FALSE(In<QLabel>(Home(), "CountLabel")->isVisible());
    EXPECT_FALSE(Home()->StepButton(StartStep::Select)->isEnabled())
        << "Select Directories is off without a profile";

    // A profile opened, with its details, and a record from an earlier
    // session. Its name is shown as it is, never as markup.
    CreateProfile(QStringLiteral("Shop &amp; Co"));
    MarkDirectorySubmitted(
        m_data.file(QStringLiteral("arvent/Shop &amp; Co.vlm")), QStringLiteral("Beta Directory"));
    Details()->close();
    // A profile with details completes the first two steps. Select becomes current, and Submit
    // stays off until directories are chosen.
    EXPECT_EQ(StepStates(), QStringLiteral("done,done,current,todo"));
    EXPECT_EQ(HomeText("ProfileName"), QStringLiteral("Shop &amp; Co"));
    EXPECT_EQ(In<QLabel>(Home(), "ProfileName")->textFormat(), Qt::PlainText);
    EXPECT_EQ(HomeText("CountLabel"), QStringLiteral("Submitted to 1 of 4 directories"));
    const auto* bar = In<QProgressBar>(Home(), "SubmittedBar");
    // One of the four database rows is recorded as submitted.
    EXPECT_EQ(std::pair(bar->value(), bar->maximum()), std::pair(1, 4));
    EXPECT_EQ(Home()->StepButton(StartStep::Select)->text(), QStringLiteral("Select Directories"));
    EXPECT_TRUE(Home()->StepButton(StartStep::Select)->isEnabled());
    EXPECT_FALSE(Home()->StepButton(StartStep::Submit)->isEnabled());
    test::SaveShot(Main(), QStringLiteral("arvent_start_page_profile"));

    // Its Select Directories button opens the selection window, as the menu item does.
    QWidget* modal = PressStartButton(StartStep::Select, [this] {
        Tick(0);
        Tick(2);
        In<QPushButton>(Select(), "NextBtn")->click();
    });
    EXPECT_EQ(modal, Select());
    ASSERT_TRUE(Main()->SessionShown());
    ASSERT_TRUE(WaitIdle());
    // Next records the current directory.
    In<QPushButton>(Frame(), "NextBtn")->click(); // Alpha is recorded

    Tool("HomeTB")->click();
    // Going Home redraws the page; with a session started and a directory recorded, all four steps
    // are done.
    EXPECT_EQ(StepStates(), QStringLiteral("done,done,done,done"));
    EXPECT_EQ(HomeText("CountLabel"), QStringLiteral("Submitted to 2 of 4 directories"));
    // The bar pointer found earlier is still the live widget after the redraw.
    EXPECT_EQ(bar->value(), 2);
    test::SaveShot(Main(), QStringLiteral("arvent_start_page_done"));

    // The details button opens the details window.
    EXPECT_EQ(PressStartButton(StartStep::Details, [this] { Details()->reject(); }), Details());
}

TEST_F(MainWindowTest, ChosenLanguageAppliesWhenShown)
{
    // The language choice is read when the window is shown, so hiding and showing it again applies
    // Romanian.
    m_data.write(QStringLiteral("options.ini"), "[Language]\r\nSelected=Romanian\r\n");
    Main()->hide();
    Main()->show();
    EXPECT_EQ(Action("Exit1")->text(), QStringLiteral("Ieșire"));
    EXPECT_EQ(Action("ArventSubmitTB")->text(), QStringLiteral("Trimite site-ul"));
    EXPECT_EQ(In<QMenu>(Main(), "Go1")->title(), QStringLiteral("Navigare"));
    EXPECT_EQ(In<QPushButton>(Frame(), "StopBtn")->text(), QStringLiteral("Oprire"));
    Select()->show();
    EXPECT_EQ(Select()->windowTitle(), QStringLiteral("Selectează directoarele"));
    EXPECT_EQ(In<QRadioButton>(Select(), "SelectDirNotSubRadio")->text(),
        QStringLiteral("Selectează toate directoarele netrimise"));
    test::SaveShot(Select(), QStringLiteral("select_directories_romanian"));
    // The start page speaks the catalogue's language too.
    EXPECT_EQ(HomeText("Heading"), QStringLiteral("Trimite site-ul în directoare web, în patru pași"));
    Select()->reject();
    QCoreApplication::processEvents();
    test::SaveShot(Main(), QStringLiteral("arvent_main_home_romanian"));
}

TEST_F(MainWindowTest, StopEndsTheSessionAndClosesTheProfile)
{
    CreateProfile(QStringLiteral("Shop"));
    Details()->close();
    Select()->show();
    Tick(0);
    Tick(1);
    In<QPushButton>(Select(), "NextBtn")->click();
    ASSERT_TRUE(Main()->SessionShown());
    ASSERT_TRUE(WaitIdle());

    // The confirm hook answers yes to the Stop question without a dialog.
    Frame()->SetConfirm([](const QString&) { return true; }); // yes, stop
    In<QPushButton>(Frame(), "StopBtn")->click();
    // Stop hides the session and closes the profile. The title loses the name, the three commands
    // go off, and the details window is emptied.
    EXPECT_FALSE(Main()->SessionShown());
    EXPECT_FALSE(BrowserMenuShown());
    EXPECT_EQ(Main()->windowTitle(), QStringLiteral("Arvent"));
    for (const char* off : { "ArventSelectTB", "ArventSubmitTB", "ArventReportTB" })
        EXPECT_FALSE(Tool(off)->isEnabled()) << off;
    for (const char* off : { "SelectDirectories1", "SubmitWebsite1", "GenerateSubmissionReport1" })
        EXPECT_FALSE(Action(off)->isEnabled()) << off;
    EXPECT_TRUE(Details()->ProjectName().isEmpty());
    EXPECT_TRUE(In<QLineEdit>(Details(), "WebsiteUrl")->text().isEmpty());
    // The session list stays: nothing was recorded.
    EXPECT_EQ(Frame()->SessionSize(), 2);
    EXPECT_FALSE(IsDirectorySubmitted(
        m_data.file(QStringLiteral("arvent/Shop.vlm")), QStringLiteral("Alpha Directory")));

    // Without a profile, the details window is where the commands lead, and
    // its Next stays off.
    EXPECT_FALSE(In<QPushButton>(Details(), "NextBtn")->isEnabled());
    QWidget* modal = nullptr;
    // Each command is forced on here only to show where it leads without a profile: to the details
    // window, which is dismissed.
    for (const char* command : { "ArventSelectTB", "ArventSubmitTB" }) {
        SCOPED_TRACE(command);
        Action(command)->setEnabled(true);
        modal = nullptr;
        test::WhileModal(
            [&] {
                modal = QApplication::activeModalWidget();
                Details()->reject();
            },
            [&] { Action(command)->trigger(); });
        EXPECT_EQ(modal, Details());
    }
    // Starting a session directly with two rows still shows nothing while no profile is open.
    Main()->StartSession({ 0, 1 });
    EXPECT_FALSE(Main()->SessionShown());
}

// Edits only typed (no click saved them) survive Stop and quitting.
TEST_F(MainWindowTest, StopAndQuitWriteTheOpenProfileFirst)
{
    const QString file = m_data.file(QStringLiteral("arvent/Shop.vlm"));
    CreateProfile(QStringLiteral("Shop"));
    Details()->close();
    Select()->show();
    Tick(0);
    Tick(1);
    In<QPushButton>(Select(), "NextBtn")->click();
    ASSERT_TRUE(WaitIdle());
    // The author name is typed but the field is never left, so only Stop can write it to the file.
    In<QLineEdit>(Details(), "AuthorName")->setText(QStringLiteral("Ana"));
    Frame()->SetConfirm([](const QString&) { return true; }); // yes, stop
    In<QPushButton>(Frame(), "StopBtn")->click();
    EXPECT_EQ(
        IniFile(file).ReadString(QStringLiteral("Owner"), QStringLiteral("Name")), QStringLiteral("Ana"));

    Details()->show();
    auto* list = In<QComboBox>(Details(), "ProfileList");
    list->setFocus();
    // A key press is a user's choice in the list and reopens the profile, unlike a change made by
    // code.
    QTest::keyClick(list, Qt::Key_Down); // the user's choice opens the profile again
    ASSERT_EQ(Details()->ProjectName(), QStringLiteral("Shop"));
    In<QLineEdit>(Details(), "AuthorCity")->setText(QStringLiteral("Cluj"));
    // Closing the main window writes the city that was typed but never saved.
    Main()->close();
    EXPECT_EQ(IniFile(file).ReadString(QStringLiteral("Owner"), QStringLiteral("Location")),
        QStringLiteral("Cluj"));
}

// A save is said in words in the status bar; one that fails also in the log.
TEST_F(MainWindowTest, ProfileSavesAreSaidInTheStatusBar)
{
    CreateProfile(QStringLiteral("Shop"));
    Main()->StatusPanel(0)->clear();
    In<QLineEdit>(Details(), "AuthorName")->setText(QStringLiteral("Ana"));
    // Clicking another field makes the name field lose focus, which saves the profile.
    QTest::mouseClick(In<QLineEdit>(Details(), "AuthorPhone"), Qt::LeftButton);
    EXPECT_EQ(Main()->StatusPanel(0)->text(), QStringLiteral("The profile was saved."));

    const QString folder = m_data.file(QStringLiteral("arvent"));
    // The profile folder is moved away and a plain file is left in its place, so every later write
    // into it fails.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    QFile blocker(folder); // a file where the folder was stops every writer
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    In<QLineEdit>(Details(), "AuthorName")->setText(QStringLiteral("Ana"));
    QTest::mouseClick(In<QLineEdit>(Details(), "AuthorPhone"), Qt::LeftButton);
    // The failure message carries the writer's own error text after the fixed prefix.
    EXPECT_TRUE(Main()->StatusPanel(0)->text().startsWith(
        QStringLiteral("The profile was not saved: Unable to write")))
        << qPrintable(Main()->StatusPanel(0)->text());
    EXPECT_TRUE(m_data.read(QStringLiteral("velmora.log")).contains("Unable to write"));
}

TEST_F(MainWindowTest, SmartFillIsOffUntilChosenAndTheChoiceIsKept)
{
    QAction* smart = Action("SmartFill1");
    ASSERT_TRUE(smart->isCheckable());
    EXPECT_FALSE(smart->isChecked());
    // The choice is stored at once in the program's own settings as "1".
    smart->trigger();
    EXPECT_EQ(ReadOwnSetting(QStringLiteral("Arvent"), QStringLiteral("SmartFill")), QStringLiteral("1"));

    // A new start of the program reads the choice back.
    m_windows.reset();
    m_program = std::make_unique<ArventProgram>();
    m_windows = std::make_unique<ProgramWindows>(*m_program);
    EXPECT_TRUE(Action("SmartFill1")->isChecked());
    Action("SmartFill1")->trigger();
    // Unchecking stores "0".
    EXPECT_EQ(ReadOwnSetting(QStringLiteral("Arvent"), QStringLiteral("SmartFill")), QStringLiteral("0"));
}

// Quitting mid-session asks first; the next start opens the last profile,
// puts the windows where they were and offers to go on where it stopped.
TEST_F(MainWindowTest, QuittingMidSessionAsksAndTheNextStartOffersToResume)
{
    CreateProfile(QStringLiteral("Shop"));
    Details()->close();
    Select()->show();
    Select()->resize(1000, 600);
    Tick(0);
    Tick(1);
    Tick(2);
    In<QPushButton>(Select(), "NextBtn")->click();
    ASSERT_TRUE(WaitIdle());
    // Yes is the answer to anything Next asks, so the session moves on to Beta at position 1.
    Frame()->SetConfirm([](const QString&) { return true; });
    In<QPushButton>(Frame(), "NextBtn")->click();
    ASSERT_EQ(Frame()->CurrentPosition(), 1);
    Main()->resize(1000, 640);

    bool quit = false;
    QStringList questions;
    // Every question asked on closing is collected. The first close answers no, which keeps the
    // window open; the second answers yes.
    Frame()->SetConfirm([&](const QString& q) {
        questions << q;
        return quit;
    });
    Main()->close();
    EXPECT_TRUE(Main()->isVisible()) << "No keeps the program running";
    quit = true;
    Main()->close();
    EXPECT_FALSE(Main()->isVisible());
    EXPECT_EQ(questions.size(), 2);

    // A fresh program and windows over the same data folder, like starting again after quitting.
    m_windows.reset();
    m_program = std::make_unique<ArventProgram>();
    m_windows = std::make_unique<ProgramWindows>(*m_program);
    Main()->show();
    QString offer;
    Frame()->SetConfirm([&](const QString& q) {
        offer = q;
        return true;
    });
    // Reopens the last profile and restores the window sizes. It then asks whether to go on, and
    // the hook says yes. Position 1 of a session of 3 is offered as "2 of 3".
    m_windows->RestoreLastPlace();
    EXPECT_EQ(Details()->ProjectName(), QStringLiteral("Shop"));
    EXPECT_EQ(Main()->windowTitle(), QStringLiteral("Arvent [ Shop ]"));
    EXPECT_TRUE(offer.contains(QStringLiteral("Beta Directory (2 of 3)"))) << qPrintable(offer);
    ASSERT_TRUE(Main()->SessionShown());
    EXPECT_EQ(Frame()->CurrentPosition(), 1);
    EXPECT_EQ(FrameLabel("CurrentDir"), QStringLiteral("Beta Directory"));
    EXPECT_EQ(FrameLabel("SessionPosition"), QStringLiteral("2 of 3"));
    EXPECT_EQ(Main()->size(), QSize(1000, 640));
    EXPECT_EQ(Select()->size(), QSize(1000, 600));
    // The rank is unknown again after the restart.
    EXPECT_EQ(FrameLabel("PrLbl"), QStringLiteral("\?\?/10"));
    ASSERT_TRUE(WaitIdle());
    // The page is filled from the reopened profile once it has loaded.
    EXPECT_TRUE(PageTitleBecomes(QStringLiteral("Best Shop")));
    test::SaveShot(Main(), QStringLiteral("arvent_resumed_session"));

    // A finished session is not interrupted: quitting then asks nothing.
    In<QPushButton>(Frame(), "NextBtn")->click();
    test::WhileModal([this] { m_windows->ReportWindow()->reject(); },
        [this] { In<QPushButton>(Frame(), "FinishBtn")->click(); });
    offer.clear();
    Main()->close();
    // With the session finished, closing asks nothing, and the stored interrupted session is
    // cleared.
    EXPECT_TRUE(offer.isEmpty());
    EXPECT_TRUE(ReadOwnSetting(QStringLiteral("Arvent"), QStringLiteral("InterruptedSession")).isEmpty());
}
