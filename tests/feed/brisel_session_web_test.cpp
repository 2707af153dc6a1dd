// Brisel as a whole against local pages: the feed wizard, the feed plan in the real browser,
// the record in the feed's file, and what Brisel does differently from the website program.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/endpoints.h"
#include "feed/brisel_program.h"
#include "feed/feed_details.h"
#include "gui/browser_frame.h"
#include "gui/program_windows.h"
#include "gui/submission_main_window.h"
#include "gui/submission_report_window.h"
#include "gui/submission_selection_window.h"
#include "submission/feed_profile_store.h"
#include "submission/profile_store.h"
#include "submission/submission_record.h"
#include "support/page_eval.h"
#include "support/print_qstring.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"
#include "support/widget_actions.h"

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::TempDataFolder;
using velmora::test::TestServer;

namespace {

// Fields of a feed directory's form that the feed plan names in more than
// one group, and a probe counting the fill runs: it empties itself when
// filled, so every run changes it again.
const char kFeedForm[] = "<form><input name='from'><input name='author'><input name='title'>"
                         "<input name='name'><textarea name='body'></textarea><input name='keywords'>"
                         "<input name='description'><input name='btitle'></form>"
                         "<script>window.fills=0;document.getElementsByName('btitle')[0]"
                         ".addEventListener('change',function(){window.fills++;this.value='';});</script>";

// Each test starts from a local server with one directory that never finishes loading and three
// that serve the same form. It also has a feed database with four rows and the program windows
// with the main window shown. Members are destroyed in reverse order, so the windows go before the
// program they were built from.
class BriselSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& s = m_server.server();
        // The captured directory number is not used; every home page is the same short body.
        s.Get(R"(/dir/(\d+)/)",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/html"); });
        // The heading carries the number from the path, but all three form pages hold the same
        // kFeedForm. A fill count on one page says nothing about the others.
        s.Get(R"(/submit/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("<!doctype html><html><body><h3>Directory " + std::string(req.matches[1])
                    + "</h3>" + kFeedForm + "</body></html>",
                "text/html");
        });
        // Sends a first chunk, then holds the response open for up to 600 × 50 ms = 30 s. The
        // browser stays busy for that long unless m_release is set earlier.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/html", [this](size_t, httplib::DataSink& sink) {
                const std::string start = "<html><body>still loading";
                sink.write(start.data(), start.size());
                // m_release is checked on every turn, so TearDown can end the wait within about 50
                // ms.
                for (int i = 0; i < 600 && !m_release; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                sink.done();
                return true;
            });
        });
        // The session test expects this answer to show as "6/10" in the rank label.
        s.Get("/tbr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Rank_1:1:6\n", "text/plain");
        });
        m_server.start();
        // Rank lookups go to this local server, so they reach the /tbr route above and no outside
        // host.
        OverrideEndpoint(QLatin1String(endpoint::PageRankHost), m_server.url(QString()));

        EnsureDataFolder();
        // The database is pipe-separated with CRLF row ends, and its header names the columns each
        // row fills in order.
        QByteArray csv = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
        const struct
        {
            const char* title;
            QString page;
        } rows[] = { { "Slow Feeds", u"/slow"_s }, { "Alpha Feeds", u"/submit/1"_s },
            { "Beta Feeds", u"/submit/2"_s }, { "Gamma Feeds", u"/submit/3"_s } };
        // Row i gets home /dir/i/, its form page from rows[i] and rank i + 2. Slow Feeds is row 0
        // with rank 2, and Gamma Feeds is row 3 with rank 5. Selection rows follow this order.
        for (int i = 0; i < 4; ++i)
            csv += QByteArray(rows[i].title) + "|" + m_server.url(u"/dir/%1/"_s.arg(i)).toUtf8() + "|"
                + m_server.url(rows[i].page).toUtf8() + "|" + QByteArray::number(i + 2)
                + "|English|free|0\r\n";
        // The database is written before the windows are built and shown.
        m_data.write(u"db/Brisel.csv"_s, csv);

        m_windows = std::make_unique<ProgramWindows>(m_program);
        Main()->show();
        // Lets the show of the main window finish before the test body runs.
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Ends the slow page's wait first, so the server's worker is not left sleeping while the
        // windows and server are torn down.
        m_release = true;
        m_windows.reset();
        // Endpoint overrides are shared beyond this fixture, so each test clears them.
        ClearEndpointOverrides();
    }

    SubmissionMainWindow* Main() const { return m_windows->MainWindow(); }
    TBrowserFrame* Frame() const { return Main()->BrowserFrame(); }
    SubmissionSelectionWindow* Select() const { return m_windows->SelectionWindow(); }
    TFeedDetails* Details() const { return m_program.FeedDetails(); }

    // A missing child is reported with its object name as a non-fatal failure.
    template <typename T> static T* In(const QObject* parent, const char* name)
    {
        T* child = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QAction* Action(const char* name) const { return In<QAction>(Main(), name); }
    QString FrameLabel(const char* name) const { return In<QLabel>(Frame(), name)->text(); }
    // Polls for up to 15 s. It returns false on timeout, which callers turn into a fatal
    // assertion.
    bool WaitIdle() const
    {
        return QTest::qWaitFor([this] { return !Frame()->IsBusy(); }, 15000);
    }

    QVariant Js(const QString& script) const { return test::PageEval(Frame()->Page(), script); }
    // Reads the value of the first element with that name on the current page.
    QString Field(const char* name) const
    {
        return Js(u"document.getElementsByName('%1')[0].value"_s.arg(QLatin1String(name))).toString();
    }
    // The counter comes from kFeedForm's script, so each page load resets it to 0.
    int Fills() const { return Js(u"window.fills"_s).toInt(); }
    // Uses >= so that extra runs still end the wait; exact counts are checked with Fills() after a
    // pause.
    bool WaitForFills(int count) const
    {
        return QTest::qWaitFor([&] { return Fills() >= count; }, 10000);
    }

    // Rows are database order: 0 Slow, 1 Alpha, 2 Beta, 3 Gamma.
    void Tick(int row) const { test::ClickCheckBox(In<QTableView>(Select(), "DirectoryList"), row); }

    // A feed created and filled in the details window, the way a user does.
    void CreateFeed(const QString& name, const QString& title, const QString& email)
    {
        Details()->show();
        In<QLineEdit>(Details(), "FeedName")->setText(name);
        In<QPushButton>(Details(), "CreateBtn")->click();
        In<QLineEdit>(Details(), "FeedTitle")->setText(title);
        In<QLineEdit>(Details(), "FeedUrl")->setText(u"http://tea.example/"_s + name + u".xml"_s);
        In<QLineEdit>(Details(), "WebsiteUrl")->setText(u"http://tea.example/"_s);
        In<QLineEdit>(Details(), "AuthorEmail")->setText(email);
        In<QLineEdit>(Details(), "FeedKeys")->setText(u"tea"_s);
        In<QLineEdit>(Details(), "FeedDescription")->setText(u"All about "_s + title);
        // Adding the description is what enables the details window's Next, as the details tests
        // show.
        In<QToolButton>(Details(), "AddDescBtn")->click();
    }
    // Ticks the rows in the selection window and starts the session there.
    void StartSession(std::initializer_list<int> rows)
    {
        Select()->show();
        for (int row : rows)
            Tick(row);
        // Next in the selection window starts the session with the ticked rows.
        In<QPushButton>(Select(), "NextBtn")->click();
    }
    // The feed's profile file also holds the record of directories it was submitted to.
    QString FeedFile(const QString& name) const { return FeedProfileStore().ProfileFile(name); }
    void Shot(const QString& file) const
    {
        // Screenshots are saved only when VELMORA_SHOTS_DIR is set; otherwise nothing is written.
        const QString shots = qEnvironmentVariable("VELMORA_SHOTS_DIR");
        if (!shots.isEmpty())
            Main()->grab().save(shots + u"/"_s + file);
    }

    TempDataFolder m_data;
    TestServer m_server;
    // Atomic because the server's worker thread reads it while the test thread sets it.
    std::atomic<bool> m_release { false };
    // Declared before m_windows, so it exists when ProgramWindows is built from it and outlives
    // it.
    BriselProgram m_program;
    std::unique_ptr<ProgramWindows> m_windows;
};

} // namespace

// Checks the state before any feed is open: session and report actions are off, and the windows
// carry their form names.
TEST_F(BriselSessionTest, StartsAsTheFeedProgram)
{
    EXPECT_EQ(Main()->objectName(), u"TBrisel"_s);
    EXPECT_EQ(Main()->windowTitle(), u"Brisel  5.5"_s);
    EXPECT_EQ(Action("BriselDetailsTB")->text(), u"Feed details"_s);
    for (const char* off : { "BriselSelectTB", "BriselSubmitTB", "BriselReportTB", "SelectDirectories1",
             "SubmitFeed1", "GenerateSubmissionReport1" })
        EXPECT_FALSE(Action(off)->isEnabled()) << off;
    EXPECT_EQ(m_windows->ReportWindow()->objectName(), u"TBriselSubmissionReport"_s);
    EXPECT_EQ(Select()->objectName(), u"TSelectDirectories"_s);
    EXPECT_EQ(Details()->objectName(), u"TFeedDetails"_s);
    Select()->show();
    // Total counts the four rows written in SetUp.
    EXPECT_EQ(In<QLabel>(Select(), "Total")->text(), u"4"_s) << "the feed database";
    Select()->reject();
    // The navigation buttons carry their captions; the pop-up timer waits
    // for the first new-window request.
    EXPECT_EQ(In<QToolButton>(Frame(), "BackToolBtn")->text(), u"Back"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "ForwardToolBtn")->text(), u"Forward"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "RefreshToolBtn")->text(), u"Refresh"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "StopToolBtn")->text(), u"Stop"_s);
    EXPECT_FALSE(In<QTimer>(Frame(), "Timer")->isActive());
    // A new-window request at the current tick starts the pop-up timer.
    Frame()->BrowserNewWindow(TBrowserFrame::TickCount());
    EXPECT_TRUE(In<QTimer>(Frame(), "Timer")->isActive());

    // Writing the language option and showing the main window again makes it apply the English
    // catalogue.
    m_data.write(u"options.ini"_s, "[Language]\r\nSelected=English\r\n");
    Main()->hide();
    Main()->show();
    EXPECT_EQ(Action("SubmitFeed1")->text(), u"Submit Feed"_s);
    EXPECT_EQ(Action("FeedDetails1")->text(), u"Feed details"_s);
    // The toolbar caption keeps its leading space.
    EXPECT_EQ(Action("BriselSubmitTB")->text(), u" Submit Feed"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "StopToolBtn")->text(), u"Stop"_s);
    Shot(u"brisel_main_home.png"_s);
}

TEST_F(BriselSessionTest, FeedSessionFillsTheFormAndRecordsInTheFeedsFile)
{
    // The English catalogue is needed for the window title format checked below.
    m_data.write(u"options.ini"_s, "[Language]\r\nSelected=English\r\n");
    Main()->hide();
    Main()->show();
    CreateFeed(u"Tea News"_s, u"Tea News Weekly"_s, u"ana@tea.example"_s);
    // The second action clicks the details window's Next, which opens the selection. The first
    // then ticks Alpha, Beta and Gamma there and starts the session.
    test::WhileModal(
        [this] {
            Tick(1);
            Tick(2);
            Tick(3);
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [this] { In<QPushButton>(Details(), "NextBtn")->click(); });
    EXPECT_FALSE(Details()->isVisible());
    EXPECT_EQ(Main()->windowTitle(), u"Brisel 5.5 [ Feed: Tea News ]"_s);
    // Three rows ticked give a session of three directories.
    ASSERT_EQ(Frame()->SessionSize(), 3);
    EXPECT_TRUE(Main()->SessionShown());
    // The first directory's live rank is looked up at once.
    EXPECT_EQ(FrameLabel("PrLbl"), u"6/10"_s);
    ASSERT_TRUE(WaitIdle());
    // The form must be filled at least once before the fields are read.
    ASSERT_TRUE(WaitForFills(1));
    // Across groups the later step wins: "from" ends with the e-mail
    // address, "body" with the feed address; person names get the title.
    EXPECT_EQ(Field("from"), u"ana@tea.example"_s);
    EXPECT_EQ(Field("body"), u"http://tea.example/Tea News.xml"_s);
    EXPECT_EQ(Field("author"), u"Tea News Weekly"_s);
    EXPECT_EQ(Field("name"), u"Tea News Weekly"_s);
    EXPECT_EQ(Field("title"), u"Tea News Weekly"_s);
    EXPECT_EQ(Field("description"), u"All about Tea News Weekly"_s);
    EXPECT_EQ(Field("keywords"), u"tea"_s);

    // Next records, and fills the new page on its idle report and once
    // more after its wait.
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_EQ(FrameLabel("CurrentDir"), u"Beta Feeds"_s);
    EXPECT_TRUE(IsDirectorySubmitted(FeedFile(u"Tea News"_s), u"Alpha Feeds"_s));
    ASSERT_TRUE(WaitForFills(2));
    // The pause lets a third, unwanted run show up; the count must stay at 2.
    QTest::qWait(300);
    EXPECT_EQ(Fills(), 2);
    Shot(u"brisel_main_session.png"_s);

    // A second feed chosen during the session: later records and fills go to it.
    CreateFeed(u"Herbs"_s, u"Herbal Notes"_s, u"bo@herbs.example"_s);
    Details()->close();
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_EQ(FrameLabel("CurrentDir"), u"Gamma Feeds"_s);
    EXPECT_TRUE(IsDirectorySubmitted(FeedFile(u"Herbs"_s), u"Beta Feeds"_s));
    // Beta goes only to Herbs's file, not to the feed that was current when the session began.
    EXPECT_FALSE(IsDirectorySubmitted(FeedFile(u"Tea News"_s), u"Beta Feeds"_s));
    // Gamma's page load restarted the counter, so two fills mean both runs used the new feed.
    ASSERT_TRUE(WaitForFills(2));
    EXPECT_EQ(Field("from"), u"bo@herbs.example"_s);
    EXPECT_EQ(Field("title"), u"Herbal Notes"_s);

    // Finish records the last directory; the report shows the feed table.
    QStringList report;
    // The second action clicks Finish, which opens the report. The first generates the report,
    // keeps its source and closes it.
    test::WhileModal(
        [&] {
            m_windows->ReportWindow()->GenerateBtnClick();
            report = m_windows->ReportWindow()->BrowserSource();
            m_windows->ReportWindow()->reject();
        },
        [this] { In<QPushButton>(Frame(), "FinishBtn")->click(); });
    EXPECT_TRUE(IsDirectorySubmitted(FeedFile(u"Herbs"_s), u"Gamma Feeds"_s));
    for (const QString& line : { u"\t\t\t\t\t<td>Feed URL:</td>"_s,
             u"\t\t\t\t\t<td>http://tea.example/Herbs.xml</td>"_s, u"\t\t\t\t\t<td>Herbal Notes</td>"_s,
             u"\t\t\t\t\t<th scope=\"col\">Directory URL:</th>"_s, u"\t\t\t\t\t<td>Gamma Feeds</td>"_s })
        EXPECT_TRUE(report.contains(line)) << line.toStdString();
    // Alpha was recorded in Tea News's file, and the report shows only the current feed, Herbs.
    EXPECT_FALSE(report.contains(u"\t\t\t\t\t<td>Alpha Feeds</td>"_s)) << "recorded for the other feed";
}

TEST_F(BriselSessionTest, HomeItemLeavesTheBrowserLoadingStopKeepsTheFeed)
{
    CreateFeed(u"Tea News"_s, u"Tea News Weekly"_s, u"ana@tea.example"_s);
    Details()->close();
    // Slow Feeds comes first, so the browser stays busy on /slow.
    StartSession({ 0, 1 });
    ASSERT_TRUE(Main()->SessionShown());
    ASSERT_TRUE(Frame()->IsBusy()) << "the slow page is loading";

    // The Home menu item shows the start page without stopping the browser;
    // the Home tool button stops it.
    Action("Home1")->trigger();
    EXPECT_FALSE(Main()->SessionShown());
    // The pause gives a stop time to take effect; the browser must still be loading.
    QTest::qWait(200);
    EXPECT_TRUE(Frame()->IsBusy());
    Action("BriselSubmitTB")->trigger();
    EXPECT_TRUE(Main()->SessionShown());
    // Unlike the menu item, the Home tool button stops the load.
    Action("HomeTB")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame()->IsBusy(); }, 5000));

    // Stop stops the browser, ends the session and keeps the feed open.
    Action("BriselSubmitTB")->trigger();
    // Refresh reloads /slow and makes the browser busy again.
    In<QToolButton>(Frame(), "RefreshToolBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Frame()->IsBusy(); }, 5000));
    // Answers the stop confirmation with yes without showing a dialog.
    Frame()->SetConfirm([](const QString&) { return true; }); // yes, stop
    In<QPushButton>(Frame(), "StopBtn")->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame()->IsBusy(); }, 5000));
    EXPECT_FALSE(Main()->SessionShown());
    // With the session ended, the title drops the feed part.
    EXPECT_EQ(Main()->windowTitle(), u"Brisel"_s);
    for (const char* off : { "BriselSelectTB", "BriselSubmitTB", "BriselReportTB", "SelectDirectories1",
             "SubmitFeed1", "GenerateSubmissionReport1" })
        EXPECT_FALSE(Action(off)->isEnabled()) << off;
    EXPECT_EQ(Details()->FeedName(), u"Tea News"_s);
    EXPECT_EQ(In<QLineEdit>(Details(), "FeedTitle")->text(), u"Tea News Weekly"_s);
    EXPECT_TRUE(In<QPushButton>(Details(), "NextBtn")->isEnabled());
    // The session stopped before any Next, so Slow Feeds was never recorded.
    EXPECT_FALSE(IsDirectorySubmitted(FeedFile(u"Tea News"_s), u"Slow Feeds"_s));
}

TEST_F(BriselSessionTest, AFeedWithoutDescriptionsFillsNothing)
{
    CreateFeed(u"Tea News"_s, u"Tea News Weekly"_s, u"ana@tea.example"_s);
    auto* list = In<QListWidget>(Details(), "FDescList");
    // Selecting and deleting the only description leaves the list empty, which disables Next.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    In<QToolButton>(Details(), "DelDescBtn")->click();
    EXPECT_FALSE(In<QPushButton>(Details(), "NextBtn")->isEnabled());
    Details()->close();
    // The session starts from the selection window, since the details window's Next is off.
    StartSession({ 1, 2 });
    ASSERT_TRUE(WaitIdle());
    // The pause would let a late fill run show; none may happen without descriptions.
    QTest::qWait(300);
    EXPECT_EQ(Fills(), 0);
    EXPECT_EQ(Field("from"), QString());
}
