// Tests of the session frame with a real page loaded.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "common/endpoints.h"
#include "gui/browser_frame.h"
#include "submission/submission_record.h"
#include "support/fake_program.h"
#include "support/gate.h"
#include "support/restricted_page.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"

using namespace velmora;
using velmora::test::TempDataFolder;
using velmora::test::TestServer;

namespace {

using Row = std::array<QString, 7>; // the selection list's columns

// The main window as the frame sees it: the program behind it, the
// selection list the frame reads, and what the frame's signals tell it.
struct FakeHost
{
    // The fake program behind the frame. Tests change its traits and profile name and read its
    // fill count.
    test::FakeProgram program;
    // The selection list's rows. The frame reads them live through cell(), so a test can change
    // them after the frame is built.
    std::vector<Row> rows;
    // Stays -1 until the first progressChanged arrives.
    int progress = -1;
    bool progressVisible = false;
    bool busy = false;
    QString status;
    // Names the session signals received. Only sessionStopped adds an entry ("stopped").
    QStringList calls;
    int reports = 0;
    // What the profile file held at the moment reportRequested fired. This shows what was written
    // before the report was asked for.
    QString recordAtReport;

    // The profile file in which the frame records which directories were submitted.
    QString file() const { return program.ProfileFile(); }
    QString cell(int row, int column) const
    {
        // A row out of range gives an empty string. The column is not checked and must be 0 to 6.
        return row >= 0 && row < int(rows.size()) ? rows[size_t(row)][size_t(column)] : QString();
    }
    // Connects the test's lambdas to the frame's signals. MakeFrame calls it for each new frame.
    // Connections to a frame are dropped when Qt destroys it.
    void attach(TBrowserFrame& frame)
    {
        QObject::connect(&frame, &TBrowserFrame::progressChanged, [this](int position, bool visible) {
            progress = position;
            progressVisible = visible;
        });
        QObject::connect(&frame, &TBrowserFrame::busyChanged, [this](bool b) { busy = b; });
        QObject::connect(
            &frame, &TBrowserFrame::statusTextChanged, [this](const QString& text) { status = text; });
        QObject::connect(
            &frame, &TBrowserFrame::sessionStopped, [this] { calls << QStringLiteral("stopped"); });
        QObject::connect(&frame, &TBrowserFrame::reportRequested, [this] {
            ++reports;
            QFile f(file());
            // The record is read as Latin-1. If the file cannot be opened the text is empty.
            recordAtReport = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        });
    }
};

// Counts how often a widget is shown.
class ShowCounter final : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // Returning false lets the Show event reach the widget, so counting does not change
        // behaviour.
        return false;
    }
};

QString Page(const QString& body)
{
    // The zero body margin puts page content at the view's top-left, so the page-wide button in
    // /popup-click covers the point where ClickPage clicks.
    return QStringLiteral("<!doctype html><html><head><title>t</title></head><body style='margin:0'>") + body
        + QStringLiteral("</body></html>");
}

class BrowserFrameTest : public ::testing::Test
{
protected:
    // Routes are registered before the server starts. The page-rank host is then pointed at this
    // server, and the "arvent" folder is made in the data folder because the record tests write
    // profiles under "arvent/".
    void SetUp() override
    {
        auto& s = m_server.server();
        // A directory's home page. Its URL goes in the row's site column, and the rank query
        // quotes it.
        s.Get(R"(/dir/(\d+)/)",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/html"); });
        // A submit page with a form. Its text carries the directory number from the path.
        s.Get(R"(/submit/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(Page(QStringLiteral("<form><input name='title'></form><p>Directory %1</p>")
                                     .arg(QString::fromStdString(req.matches[1])))
                                .toStdString(),
                "text/html");
        });
        // Ranks by directory: /dir/N/ ranks N + 4.
        s.Get("/tbr", [this](const httplib::Request& req, httplib::Response& res) {
            // Counts rank lookups. The first test expects none for the first directory.
            ++m_rankQueries;
            const std::string q = req.get_param_value("q");
            const auto at = q.find("/dir/");
            // Reads the single digit after "/dir/" in the query. For example "/dir/1/" gives n = 1
            // and the answer "Rank_1:1:5", shown as "5/10". A query without "/dir/" gives n = 0
            // and rank 4.
            const int n = at == std::string::npos ? 0 : q[at + 5] - '0';
            res.set_content("Rank_1:1:" + std::to_string(n + 4) + "\n", "text/plain");
        });
        s.Get("/error500", [](const httplib::Request&, httplib::Response& res) {
            // A server error that still sends a page body. The engine counts it as a failed load.
            res.status = 500;
            res.set_content(Page(QStringLiteral("Internal error")).toStdString(), "text/html");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Sends the start of a page, then holds the response for up to 600 × 50 ms = 30 s, or
            // until m_release is set. The load therefore stays unfinished for as long as a test
            // needs.
            res.set_chunked_content_provider("text/html", [this](size_t, httplib::DataSink& sink) {
                const std::string start = "<html><body>still loading";
                sink.write(start.data(), start.size());
                // Lets a test know the first bytes have gone out before it acts.
                m_slowServed = true;
                for (int i = 0; i < 600 && !m_release; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // Set only once the page is ended. A test that sees it still false knows the wait
                // ended on the frame's side.
                m_slowEnded = true;
                sink.done();
                return true;
            });
        });
        s.Get("/target", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Page(QStringLiteral("pop-up")).toStdString(), "text/html");
        });
        // A button over the whole page; a click opens a window after `delay` ms.
        s.Get("/popup-click", [](const httplib::Request& req, httplib::Response& res) {
            // window.c makes only the first click count. The title "clicked" shows that the page
            // saw the click, and the pop-up opens `delay` ms after it.
            const std::string delay = req.get_param_value("delay");
            res.set_content(
                Page(QStringLiteral(
                         "<button style='width:100%;height:400px' onclick=\"if(!window.c){window.c=1;"
                         "document.title='clicked';setTimeout(function(){window.open("
                         "'/target','_blank','width=300,height=200')},%1)}\">open</button>")
                         .arg(QString::fromStdString(delay)))
                    .toStdString(),
                "text/html");
        });
        s.Get("/popup-timer", [](const httplib::Request& req, httplib::Response& res) {
            const std::string count = req.get_param_value("count");
            // Opens `count` windows 300 ms after loading, with no user input, from a timer.
            res.set_content(Page(QStringLiteral("<script>setTimeout(function(){for(var i=0;i<%1;++i)"
                                                "window.open('/target?'+i)},300)</script>timer")
                                     .arg(QString::fromStdString(count)))
                                .toStdString(),
                "text/html");
        });
        s.Get("/dialogs", [](const httplib::Request&, httplib::Response& res) {
            // Runs alert, confirm and prompt, then puts their answers in the title. Each key
            // pressed is added to the title, with '^' in front when Ctrl is held.
            res.set_content(Page(QStringLiteral("<script>alert('a');var c=confirm('b');var p=prompt('c','d');"
                                                "document.title='done:'+c+':'+p;"
                                                "document.onkeydown=function(e){"
                                                "document.title+=(e.ctrlKey?'^':'')+e.key;};"
                                                "</script><input id='i' autofocus style='width:300px'>"))
                                .toStdString(),
                "text/html");
        });
        // The server must be running before url() is used for the endpoint and the rows.
        m_server.start();
        // Sends live rank lookups to this server's /tbr route.
        OverrideEndpoint(QLatin1String(endpoint::PageRankHost), m_server.url(QString()));
        QDir().mkpath(m_data.file(QStringLiteral("arvent")));
    }

    // The poll timer goes first, because its lambdas capture test locals by reference and must not
    // fire later. m_release lets a held /slow response end, and the frame is destroyed before the
    // endpoint overrides are cleared.
    void TearDown() override
    {
        m_poll.reset();
        m_release = true;
        m_frame.reset();
        ClearEndpointOverrides();
    }

    // A directory row served by the test server.
    Row Directory(const QString& title, const QString& rank, const QString& submitPath, int n) const
    {
        // Columns in order: title, site URL, language, stored rank, "free", "False", submit URL.
        // Tests change column 1 (site) and column 6 (submit page).
        return { title, m_server.url(QStringLiteral("/dir/%1/").arg(n)), QStringLiteral("English"), rank,
            QStringLiteral("free"), QStringLiteral("False"), m_server.url(submitPath) };
    }

    // The behaviour is set on the program's traits before the frame is built. Assigning to m_frame
    // replaces any earlier frame, whose signal connections go with it.
    TBrowserFrame& MakeFrame(const FrameBehaviour& behaviour = {})
    {
        m_host.program.traits.frame = behaviour;
        m_frame = std::make_unique<TBrowserFrame>(
            m_host.program, [this](int row, int column) { return m_host.cell(row, column); });
        m_host.attach(*m_frame);
        m_frame->resize(900, 600);
        m_frame->show();
        return *m_frame;
    }

    template <typename T> T* Find(const char* name) const
    {
        // Finds a child by object name. Callers dereference the result, so a name with no matching
        // child crashes the test.
        return m_frame->findChild<T*>(QLatin1String(name));
    }
    QString LabelText(const char* name) const { return Find<QLabel>(name)->text(); }
    int Gauge(const char* name) const { return Find<QProgressBar>(name)->value(); }
    bool Enabled(const char* name) const { return Find<QWidget>(name)->isEnabled(); }
    bool NoticeShown() const { return Find<QWidget>("PopupPanel")->isVisible(); }

    // Runs the event loop until the frame is no longer busy. Returns false if that takes longer
    // than `ms`, 15 s by default.
    bool WaitIdle(int ms = 15000)
    {
        return QTest::qWaitFor([this] { return !m_frame->IsBusy(); }, ms);
    }

    void LoadDirect(const QString& path)
    {
        // The spy is made before the load starts so the finish cannot be missed.
        QSignalSpy loaded(m_frame->Page(), &QWebEnginePage::loadFinished);
        m_frame->Page()->load(QUrl(m_server.url(path)));
        ASSERT_TRUE(loaded.wait(15000));
    }

    void ClickPage(QPoint at = QPoint(100, 100))
    {
        // Mouse input goes to the view's focus proxy, the widget that takes input for the web
        // view. Clicking the view itself would not reach the page.
        QWidget* proxy = m_frame->Browser()->focusProxy();
        ASSERT_NE(proxy, nullptr);
        QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, at);
    }

    // A click that arrives before the page can take input is lost, so click
    // the page-wide button until the page has seen one.
    void ClickButton()
    {
        // At most 25 tries, each waiting 200 ms for the title to change, so about 5 s in all.
        for (int i = 0; i < 25 && PageTitle() != QStringLiteral("clicked"); ++i) {
            ClickPage();
            if (QTest::qWaitFor([this] { return PageTitle() == QStringLiteral("clicked"); }, 200))
                break;
        }
        ASSERT_EQ(PageTitle(), QStringLiteral("clicked"));
    }

    void SetBlocking(bool on)
    {
        // Replaces options.ini with only the BlockPopup option, dropping any other settings there.
        m_data.write(QStringLiteral("options.ini"),
            QByteArray("[Options]\r\nBlockPopup=") + (on ? "1" : "0") + "\r\n");
    }

    QString PageTitle() const { return m_frame->Page()->title(); }

    // Runs `then` once `condition` holds, checked whichever event loop is
    // turning; a click that opens a nested loop of its own goes on meanwhile.
    void WhenTrue(std::function<bool()> condition, std::function<void()> then)
    {
        // A new timer replaces any earlier one. It fires every 10 ms from whatever event loop is
        // running, including the nested wait inside a Next click, so `then` can act before that
        // click returns.
        m_poll = std::make_unique<QTimer>();
        m_poll->setInterval(10);
        QObject::connect(m_poll.get(), &QTimer::timeout, [this, condition, then] {
            if (!condition())
                return;
            // Stopping before `then` runs makes it run once, even if `then` turns the event loop
            // itself.
            m_poll->stop();
            then();
        });
        m_poll->start();
    }

    TempDataFolder m_data;
    TestServer m_server;
    // These are atomics because the server's handlers run on its own threads while the test reads
    // them.
    std::atomic<bool> m_release { false };
    std::atomic<bool> m_slowServed { false };
    std::atomic<bool> m_slowEnded { false };
    std::atomic<int> m_rankQueries { 0 };
    FakeHost m_host;
    std::unique_ptr<TBrowserFrame> m_frame;
    std::unique_ptr<QTimer> m_poll;
};

TEST_F(BrowserFrameTest, ThreeDirectorySessionRecordsEveryOutcomeIncludingTheLast)
{
    // Alpha has stored rank 3, Beta has an empty stored rank and Gamma has 7. Each gets its own
    // submit page.
    m_host.rows = { Directory(QStringLiteral("Alpha Directory"), QStringLiteral("3"),
                        QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Beta Directory"), QString(), QStringLiteral("/submit/1"), 1),
        Directory(QStringLiteral("Gamma Directory"), QStringLiteral("7"), QStringLiteral("/submit/2"), 2) };
    // Gamma's site is gone: its live rank cannot be looked up.
    m_host.rows[2][1] = m_server.url(QStringLiteral("/missing/"));
    // Beta was recorded by an earlier session.
    MarkDirectorySubmitted(m_host.file(), QStringLiteral("Beta Directory"));

    TBrowserFrame& frame = MakeFrame();
    // Positions are row indexes into the selection list, taken in the order given.
    frame.StartSession({ 0, 1, 2 });
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Alpha Directory"));
    EXPECT_EQ(LabelText("PrText"), QStringLiteral("3/10"));
    EXPECT_EQ(Gauge("PrControl"), 3);
    EXPECT_EQ(LabelText("PrLbl"), QStringLiteral("\?\?/10"));
    EXPECT_EQ(Gauge("PrPos"), 0);
    EXPECT_EQ(m_rankQueries, 0); // the first directory's live rank is not looked up
    EXPECT_TRUE(Enabled("NextBtn"));
    EXPECT_TRUE(Enabled("StopBtn"));
    EXPECT_FALSE(Enabled("FinishBtn"));
    EXPECT_TRUE(frame.Page()->url().path().endsWith(QStringLiteral("/submit/0")));

    Find<QPushButton>("NextBtn")->click(); // Alpha: Submitted (the default)
    EXPECT_EQ(frame.CurrentPosition(), 1);
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Beta Directory"));
    // An empty stored rank shows as "/10" with the gauge at 0.
    EXPECT_EQ(LabelText("PrText"), QStringLiteral("/10"));
    EXPECT_EQ(Gauge("PrControl"), 0); // an empty stored rank
    // Beta's site is /dir/1/, so the test server answers rank 1 + 4 = 5.
    EXPECT_EQ(LabelText("PrLbl"), QStringLiteral("5/10"));
    EXPECT_EQ(Gauge("PrPos"), 5);
    EXPECT_FALSE(frame.IsBusy()); // Next returned once the page had loaded
    EXPECT_TRUE(frame.Page()->url().path().endsWith(QStringLiteral("/submit/1")));
    EXPECT_TRUE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Alpha Directory")));

    Find<QRadioButton>("NotSubmitted")->click(); // Beta: its earlier key goes
    Find<QPushButton>("NextBtn")->click();
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Gamma Directory"));
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Beta Directory")));
    EXPECT_TRUE(Find<QRadioButton>("Submitted")->isChecked()); // a page that loaded starts afresh
    EXPECT_EQ(LabelText("PrLbl"), QStringLiteral("5/10")); // lookup failed: display unchanged
    EXPECT_EQ(Gauge("PrPos"), 5);
    // At the last position Next and Stop are disabled and Finish takes over.
    EXPECT_FALSE(Enabled("NextBtn"));
    EXPECT_FALSE(Enabled("StopBtn"));
    EXPECT_TRUE(Enabled("FinishBtn"));
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Gamma Directory")));

    Find<QRadioButton>("Submitted")->click();
    // Finish records the last directory's outcome first. The record captured when the report was
    // requested already holds "Gamma Directory=1".
    Find<QPushButton>("FinishBtn")->click();
    EXPECT_EQ(m_host.reports, 1);
    EXPECT_TRUE(m_host.recordAtReport.contains(QStringLiteral("Gamma Directory=1")));
    EXPECT_TRUE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Alpha Directory")));
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Beta Directory")));
    EXPECT_TRUE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Gamma Directory")));
    EXPECT_EQ(frame.CurrentPosition(), 2); // Finish leaves the session where it is
}

// A form a page script builds after the load stays empty until the fill runs
// again: Fill again runs the plan once more on the page on screen.
TEST_F(BrowserFrameTest, FillAgainRunsTheFillOnThePageOnScreen)
{
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1) };
    TBrowserFrame& frame = MakeFrame();
    EXPECT_FALSE(Enabled("FillAgainToolBtn")) << "no session, nothing to fill";
    frame.StartSession({ 0, 1 });
    ASSERT_TRUE(WaitIdle());
    // The fill from loading the first page is already counted, so only the click's fill is
    // measured from here.
    const int fills = m_host.program.fills;
    Find<QToolButton>("FillAgainToolBtn")->click();
    EXPECT_EQ(m_host.program.fills, fills + 1);
    EXPECT_EQ(frame.CurrentPosition(), 0) << "the session stays where it is";

    // With no profile name, Fill again does nothing.
    m_host.program.profileName.clear();
    Find<QToolButton>("FillAgainToolBtn")->click();
    EXPECT_EQ(m_host.program.fills, fills + 1) << "no profile, no fill";
}

TEST_F(BrowserFrameTest, RecordThatCannotBeWrittenKeepsTheSessionInPlace)
{
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1) };
    // This folder does not exist in the data folder, so writing the record fails.
    m_host.program.traits.profileFolder = QStringLiteral("no such folder/");
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1 });
    ASSERT_TRUE(WaitIdle());

    Find<QPushButton>("NextBtn")->click();
    // The failed write leaves the position, labels and buttons as they were. It reports the
    // failure in the status text and in the notice strip.
    EXPECT_EQ(frame.CurrentPosition(), 0);
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Alpha"));
    EXPECT_EQ(LabelText("PrText"), QStringLiteral("1/10"));
    EXPECT_TRUE(Enabled("NextBtn"));
    EXPECT_FALSE(Enabled("FinishBtn"));
    EXPECT_TRUE(m_host.status.contains(QStringLiteral("Unable to write")));
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(LabelText("PopupLabel").contains(QStringLiteral("Unable to write")));

    // Once the folder is there, the same Next goes on.
    m_host.program.traits.profileFolder = QStringLiteral("arvent/");
    Find<QPushButton>("NextBtn")->click();
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Beta"));

    // Finish with an unwritable record does not open the report.
    m_host.program.traits.profileFolder = QStringLiteral("no such folder/");
    Find<QPushButton>("FinishBtn")->click();
    EXPECT_EQ(m_host.reports, 0);
}

TEST_F(BrowserFrameTest, PagesThatHangOrFailDoNotStopTheSession)
{
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Hanging"), QStringLiteral("2"), QStringLiteral("/slow"), 1),
        Directory(QStringLiteral("Broken"), QStringLiteral("3"), QStringLiteral("/error500"), 2),
        Directory(QStringLiteral("Last"), QStringLiteral("4"), QStringLiteral("/submit/3"), 3) };
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1, 2, 3 });
    ASSERT_TRUE(WaitIdle());

    // The page never finishes: the Stop tool button ends Next's wait, long
    // before the server would end the page.
    bool waiting = false;
    // Waits until Next is waiting and the server has sent the first bytes. Then it clicks Stop
    // from inside Next's wait.
    WhenTrue([&] { return frame.IsWaiting() && m_slowServed; },
        [&] {
            waiting = true;
            EXPECT_TRUE(Enabled("StopToolBtn"));
            Find<QToolButton>("StopToolBtn")->click();
        });
    // Next does not return until its wait ends, which is why Stop has to be clicked from the poll
    // timer.
    Find<QPushButton>("NextBtn")->click();
    EXPECT_TRUE(waiting);
    // The server is still holding the page, so Stop is what ended the wait.
    EXPECT_FALSE(m_slowEnded);
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Hanging"));

    Find<QPushButton>("NextBtn")->click(); // the 500 page ends the wait like any other
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Broken"));
    EXPECT_FALSE(frame.IsBusy());
    // The engine calls the 500 a failed load; a load the user stopped is not.
    EXPECT_TRUE(Find<QRadioButton>("NotSubmitted")->isChecked());

    Find<QPushButton>("NextBtn")->click();
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Last"));
    // A page the user stopped keeps the default "Submitted" outcome and is recorded as submitted.
    for (const char* title : { "Alpha", "Hanging" })
        EXPECT_TRUE(IsDirectorySubmitted(m_host.file(), QLatin1String(title))) << title;
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Broken")));
}

// The outcome offered follows each directory's own page: one that could not
// be reached starts at "Not submitted", one that loaded at "Submitted", and
// nothing carries over from the directory before.
TEST_F(BrowserFrameTest, OutcomeStartsFromWhetherThePageLoaded)
{
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Gone"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1),
        Directory(QStringLiteral("Gamma"), QStringLiteral("3"), QStringLiteral("/submit/2"), 2),
        Directory(QStringLiteral("Gone too"), QStringLiteral("4"), QStringLiteral("/submit/3"), 3),
        Directory(QStringLiteral("Last"), QStringLiteral("5"), QStringLiteral("/submit/4"), 4) };
    // Nothing listens there: the engine shows its own error page.
    for (size_t gone : { 1u, 3u })
        m_host.rows[gone][6] = QStringLiteral("http://127.0.0.1:%1/submit").arg(test::ClosedPort());
    // Marked beforehand so the test can see that this old record is removed.
    MarkDirectorySubmitted(m_host.file(), QStringLiteral("Gone too"));
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1, 2, 3, 4 });
    ASSERT_TRUE(WaitIdle());
    const auto submitted = [this] { return Find<QRadioButton>("Submitted")->isChecked(); };
    const auto notSubmitted = [this] { return Find<QRadioButton>("NotSubmitted")->isChecked(); };
    EXPECT_TRUE(submitted());

    Find<QPushButton>("NextBtn")->click();
    ASSERT_EQ(LabelText("CurrentDir"), QStringLiteral("Gone"));
    // The offer switches to "Not submitted" once the failed load is reported. The test waits up to
    // 15 s for that.
    EXPECT_TRUE(QTest::qWaitFor(notSubmitted, 15000));
    Find<QPushButton>("NextBtn")->click(); // as offered
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Gone")));
    ASSERT_EQ(LabelText("CurrentDir"), QStringLiteral("Gamma"));
    EXPECT_TRUE(submitted()) << "the last page's outcome carried over";

    // The user said not submitted on a page that loaded; the next one that
    // fails is still offered as not submitted, and its old record goes.
    Find<QRadioButton>("NotSubmitted")->click();
    Find<QPushButton>("NextBtn")->click();
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Gamma")));
    ASSERT_EQ(LabelText("CurrentDir"), QStringLiteral("Gone too"));
    EXPECT_TRUE(QTest::qWaitFor(notSubmitted, 15000));
    Find<QPushButton>("NextBtn")->click();
    EXPECT_FALSE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Gone too")));
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Last"));
    EXPECT_TRUE(submitted());
    EXPECT_TRUE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Alpha")));
}

// A choice the user made stands against later loads of the same page.
TEST_F(BrowserFrameTest, OutcomeTheUserChoseIsKeptWhenThePageLoadsAgain)
{
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1) };
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1 });
    ASSERT_TRUE(WaitIdle());
    // The user's choice is made before the same page loads again.
    Find<QRadioButton>("NotSubmitted")->click();
    LoadDirect(QStringLiteral("/submit/0?after=send"));
    // The page loaded successfully, yet the user's "Not submitted" is not reset to "Submitted".
    EXPECT_TRUE(Find<QRadioButton>("NotSubmitted")->isChecked());
}

TEST_F(BrowserFrameTest, PageRankServiceThatNeverAnswersLeavesTheDisplay)
{
    // The service holds the first question until the test lets it go, then
    // gives no rank; it never answers the second in time.
    auto gate = std::make_shared<test::Gate>();
    // The first rank question goes to `gate` and every later one to `never`. Each answer is empty,
    // so no rank is read from it.
    auto never = std::make_shared<test::Gate>();
    auto questions = std::make_shared<std::atomic<int>>(0);
    TestServer silent;
    silent.server().Get("/tbr", [gate, never, questions](const httplib::Request&, httplib::Response& res) {
        (++*questions == 1 ? gate : never)->Pass();
        res.set_content("", "text/plain");
    });
    silent.start();
    // Lookups in this test go to the silent server instead of the main test server.
    OverrideEndpoint(QLatin1String(endpoint::PageRankHost), silent.url(QString()));

    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1),
        Directory(QStringLiteral("Gamma"), QStringLiteral("3"), QStringLiteral("/submit/2"), 2) };
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1, 2 });
    ASSERT_TRUE(WaitIdle());

    // While the lookup waits the page keeps loading and the auto-fill runs.
    const int fillsBefore = m_host.program.fills;
    bool filledDuringLookup = false;
    // Acts only once the first question has reached the server and a fill has happened since Next,
    // which shows the page loads and fills while the lookup is pending.
    WhenTrue([&] { return gate->Arrived() && m_host.program.fills > fillsBefore; },
        [&] {
            filledDuringLookup = true;
            gate->Open();
        });
    Find<QPushButton>("NextBtn")->click();
    // Opened again after Next returns, so the held question is let go even if the poll condition
    // never held.
    gate->Open();
    EXPECT_TRUE(filledDuringLookup);
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Beta"));
    EXPECT_EQ(LabelText("PrLbl"), QStringLiteral("\?\?/10"));
    EXPECT_EQ(Gauge("PrPos"), 0);
    EXPECT_TRUE(IsDirectorySubmitted(m_host.file(), QStringLiteral("Alpha")));

    // A service that never answers is given up after the time-out.
    frame.SetRankTimeout(1);
    Find<QPushButton>("NextBtn")->click();
    // Opened after Next returns so the server thread handling the unanswered question can end.
    never->Open();
    EXPECT_TRUE(never->Arrived());
    EXPECT_EQ(LabelText("CurrentDir"), QStringLiteral("Gamma"));
    EXPECT_EQ(LabelText("PrLbl"), QStringLiteral("\?\?/10"));
    EXPECT_EQ(Gauge("PrPos"), 0);
}

TEST_F(BrowserFrameTest, AutoFillNeedsAProfileNameOfTwoCharacters)
{
    // A one-character name gives no fill and a two-character name does.
    for (const auto& [name, fills] :
        { std::pair { QStringLiteral("A"), false }, std::pair { QStringLiteral("AB"), true } }) {
        SCOPED_TRACE(name.toStdString());
        m_host.program.profileName = name;
        m_host.program.fills = 0;
        m_host.rows
            = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
                  Directory(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1) };
        // Each pass builds a new frame with the current profile name, replacing the previous one.
        MakeFrame().StartSession({ 0, 1 });
        ASSERT_TRUE(WaitIdle());
        Find<QPushButton>("NextBtn")->click();
        EXPECT_EQ(m_host.program.fills > 0, fills);
    }
}

TEST_F(BrowserFrameTest, ProgressReportsDriveTheMainWindow)
{
    TBrowserFrame& frame = MakeFrame();
    struct Case
    {
        int progress, maximum, bar;
        bool visible;
    };
    // A report with 0 < progress < maximum shows progress × 100 / maximum: 50 of 200 gives 25, and
    // 2000000 of 4000000 gives 50. Zero, negative and over-maximum reports (0, -1, 7 of 1) set the
    // bar to 1, hide it, clear busy and count as idle.
    for (const Case& c : { Case { 50, 200, 25, true }, Case { 0, 100, 1, false }, Case { 30, 100, 30, true },
             Case { -1, 100, 1, false }, Case { 7, 1, 1, false }, Case { 2000000, 4000000, 50, true } }) {
        SCOPED_TRACE(testing::Message() << c.progress << " of " << c.maximum);
        // Reset for each case so that an idle report's single fill is counted by itself.
        m_host.program.fills = 0;
        frame.BrowserProgressChange(c.progress, c.maximum);
        EXPECT_EQ(m_host.progress, c.bar);
        EXPECT_EQ(m_host.progressVisible, c.visible);
        EXPECT_EQ(m_host.busy, c.visible);
        EXPECT_EQ(m_host.program.fills, c.visible ? 0 : 1); // idle reports fill the page
    }
}

// What Stop changes on the main window, and whether the profile closes, is
// the main window's and the program's (main window and program tests).
TEST_F(BrowserFrameTest, StopEndsTheSessionOnTheMainWindow)
{
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("/submit/1"), 1) };
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1 });
    ASSERT_TRUE(WaitIdle());
    // Stop mid-session asks first; No leaves everything as it was.
    QStringList questions;
    bool answer = false;
    // Replaces the frame's question to the user. The lambda records each question and answers with
    // `answer`.
    frame.SetConfirm([&](const QString& q) {
        questions << q;
        return answer;
    });
    // With the answer No, nothing is signalled and the session goes on.
    Find<QPushButton>("StopBtn")->click();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(m_host.calls.isEmpty());
    EXPECT_TRUE(frame.SessionUnderWay());
    answer = true;
    Find<QPushButton>("StopBtn")->click();
    EXPECT_FALSE(frame.SessionUnderWay());
    EXPECT_EQ(m_host.calls, QStringList { QStringLiteral("stopped") });
    // Nothing recorded, the session list and its position stay.
    EXPECT_EQ(frame.SessionSize(), 2);
    EXPECT_EQ(frame.CurrentPosition(), 0);
    // Stopping writes no record, so the profile file is never created.
    EXPECT_FALSE(QFile::exists(m_host.file()));
}

TEST_F(BrowserFrameTest, PopupAfterAClickIsAllowed)
{
    // Blocking is on, but a pop-up 400 ms after a click counts as user-initiated and is allowed.
    SetBlocking(true);
    TBrowserFrame& frame = MakeFrame();
    LoadDirect(QStringLiteral("/popup-click?delay=400"));
    ClickButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Page()->openPopups().size() == 1; }, 10000));
    EXPECT_FALSE(NoticeShown());
    // The pop-up is as restricted as the page that opened it.
    test::ExpectRestricted(frame.Page());
    test::ExpectRestricted(frame.Page()->openPopups().first());
}

TEST_F(BrowserFrameTest, PopupFromATimerFiveSecondsAfterTheClickIsBlocked)
{
    SetBlocking(true);
    // The second directory's submit page opens its pop-up 5000 ms after the click, which is too
    // long after user input.
    m_host.rows
        = { Directory(QStringLiteral("Alpha Directory"), QStringLiteral("3"), QStringLiteral("/submit/0"), 0),
              Directory(QStringLiteral("Links Corner"), QStringLiteral("6"),
                  QStringLiteral("/popup-click?delay=5000"), 1) };
    TBrowserFrame& frame = MakeFrame();
    frame.StartSession({ 0, 1 });
    ASSERT_TRUE(WaitIdle());
    // Next loads the pop-up page as the session's second directory.
    Find<QPushButton>("NextBtn")->click();
    ClickButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return NoticeShown(); }, 10000));
    EXPECT_EQ(LabelText("PopupLabel"), QStringLiteral("Popup blocked"));
    // A further 500 ms shows that no pop-up got through after the notice appeared.
    QTest::qWait(500);
    EXPECT_TRUE(frame.Page()->openPopups().isEmpty());
    test::SaveShot(&frame, QStringLiteral("browser_frame_popup_blocked"));

    // The strip lights up under the mouse.
    QWidget* panel = Find<QWidget>("PopupPanel");
    // Enter and Leave are sent directly so the hover colours can be checked without moving a real
    // mouse.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(panel, &enter);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 236, 185));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel, &leave);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 251, 240));

    // A click into the page hides the notice.
    ClickPage(QPoint(50, 500));
    EXPECT_FALSE(NoticeShown());
}

TEST_F(BrowserFrameTest, FiftyPopupsFromATimerAreAllBlocked)
{
    SetBlocking(true);
    TBrowserFrame& frame = MakeFrame();
    LoadDirect(QStringLiteral("/popup-timer?count=50"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return NoticeShown(); }, 10000));
    // The extra second allows all fifty timer calls to be handled before the check.
    QTest::qWait(1000);
    EXPECT_TRUE(frame.Page()->openPopups().isEmpty());
    // The page stays usable.
    LoadDirect(QStringLiteral("/submit/0"));
    EXPECT_TRUE(frame.Page()->url().path().endsWith(QStringLiteral("/submit/0")));
}

TEST_F(BrowserFrameTest, WithoutBlockingTheNoticeNeverShows)
{
    SetBlocking(false);
    TBrowserFrame& frame = MakeFrame();
    // Counts Show events on the notice strip, so that even a brief showing would be caught.
    ShowCounter counter;
    Find<QWidget>("PopupPanel")->installEventFilter(&counter);
    LoadDirect(QStringLiteral("/popup-timer?count=2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Page()->openPopups().size() == 2; }, 10000));
    // Adds a click-opened pop-up to the two from the timer, so that is three in all, with none
    // giving a notice.
    LoadDirect(QStringLiteral("/popup-click?delay=1500"));
    ClickButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Page()->openPopups().size() == 3; }, 10000));
    EXPECT_EQ(counter.shows, 0);
}

TEST_F(BrowserFrameTest, BlockingIsReadAtEveryRequest)
{
    TBrowserFrame& frame = MakeFrame();
    SetBlocking(false);
    // The argument is the tick of the last user action. With blocking off the result is Default
    // whatever the delay.
    EXPECT_EQ(
        frame.BrowserNewWindow(TBrowserFrame::TickCount() - 5000), TBrowserFrame::NewWindowResult::Default);
    SetBlocking(true);
    EXPECT_EQ(
        frame.BrowserNewWindow(TBrowserFrame::TickCount() - 5000), TBrowserFrame::NewWindowResult::Block);
    // A request 400 ms after user input is allowed while blocking is on. One 5000 ms after is
    // blocked.
    EXPECT_EQ(
        frame.BrowserNewWindow(TBrowserFrame::TickCount() - 400), TBrowserFrame::NewWindowResult::Allow);
    // The tick count wraps; only the difference counts.
    EXPECT_EQ(frame.BrowserNewWindow(TBrowserFrame::TickCount() + 10), TBrowserFrame::NewWindowResult::Block);
    // An empty settings file means BlockPopup is absent, which gives the same result as blocking
    // off.
    m_data.write(QStringLiteral("options.ini"), QByteArray());
    EXPECT_EQ(
        frame.BrowserNewWindow(TBrowserFrame::TickCount() - 5000), TBrowserFrame::NewWindowResult::Default);
}

TEST_F(BrowserFrameTest, PageDialogsAndCtrlNAreSwallowed)
{
    TBrowserFrame& frame = MakeFrame();
    LoadDirect(QStringLiteral("/dialogs"));
    // The title shows that confirm was answered false and prompt returned null, and that the
    // script ran to its end without waiting for a user.
    EXPECT_EQ(PageTitle(), QStringLiteral("done:false:null"));

    // Ctrl+N never reaches the page; other keys do and count as user input.
    QWidget* proxy = frame.Browser()->focusProxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(frame.LastUserAction().has_value());
    QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QStringLiteral("n"));
    // sendEvent returning true means the Ctrl+N key press was handled before reaching the page.
    EXPECT_TRUE(QApplication::sendEvent(proxy, &ctrlN));
    // A swallowed Ctrl+N does not count as user input.
    EXPECT_FALSE(frame.LastUserAction().has_value());
    QTest::keyClick(proxy, Qt::Key_X);
    EXPECT_TRUE(frame.LastUserAction().has_value());
    EXPECT_TRUE(frame.Page()->openPopups().isEmpty());
}

TEST_F(BrowserFrameTest, CatalogueAndProgramDifferences)
{
    // Selects the Romanian catalogue from the program's language folder.
    m_data.write(QStringLiteral("options.ini"), "[Language]\r\nSelected=Romanian\r\n");
    const QString longTitle = QStringLiteral("Beta, the Large Directory of Free and Paid Listings");
    m_host.rows = { Directory(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("/submit/0"), 0),
        Directory(longTitle, QStringLiteral("2"), QStringLiteral("/submit/1"), 1) };
    // Behaviour that looks up the first directory's live rank, keeps the built-in "Not submitted"
    // text, captions the tool buttons and sets a different info group caption.
    FrameBehaviour pad;
    pad.lookupFirstLiveRank = true;
    pad.readNotSubmittedKey = false;
    pad.infoGroupCaption = QStringLiteral("Site Info:");
    pad.toolButtonCaptions = true;
    for (const auto& [behaviour, notSubmitted, liveRank] :
        { std::tuple { FrameBehaviour {}, QStringLiteral("Netrimis"), QStringLiteral("\?\?/10") },
            std::tuple { pad, QStringLiteral("Not submitted"), QStringLiteral("5/10") } }) {
        SCOPED_TRACE(notSubmitted.toStdString());
        TBrowserFrame& frame = MakeFrame(behaviour);
        if (behaviour.toolButtonCaptions)
            test::SaveShot(&frame, QStringLiteral("browser_frame_captions"));
        // The info group title comes from the catalogue in both cases, even though the second
        // behaviour sets its own caption.
        frame.ApplyCatalogue();
        // The catalogue's padding blanks around the button text are kept.
        EXPECT_EQ(Find<QPushButton>("NextBtn")->text(), QStringLiteral(" Următorul     "));
        EXPECT_EQ(Find<QRadioButton>("NotSubmitted")->text(), notSubmitted);
        EXPECT_EQ(Find<QGroupBox>("InfoGroup")->title(), QStringLiteral("Informații director:"));
        // Beta, with the long title, comes first so it is the one on the top row.
        frame.StartSession({ 1, 0 });
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(LabelText("PrLbl"), liveRank);

        // At the main window's width nothing on the top row overlaps or is cut:
        // the long title gives way (whole in its tool tip), the rest keeps its room.
        frame.resize(881, 600);
        QCoreApplication::processEvents();
        // The top row's widgets in left-to-right order.
        const char* const row[] = { "CurrentDir", "SessionPosition", "PrCaption", "PrControl", "PrText",
            "LiveRankCaption", "PrPos", "PrLbl", "BackToolBtn", "ForwardToolBtn", "RefreshToolBtn",
            "StopToolBtn", "FillAgainToolBtn" };
        for (size_t i = 0; i < std::size(row); ++i) {
            SCOPED_TRACE(row[i]);
            const QWidget* widget = Find<QWidget>(row[i]);
            const QRect place(widget->mapTo(&frame, QPoint(0, 0)), widget->size());
            if (i > 0) {
                const QWidget* before = Find<QWidget>(row[i - 1]);
                // Each widget starts to the right of the previous widget's last pixel, so no two
                // overlap.
                EXPECT_LT(before->mapTo(&frame, QPoint(before->width() - 1, 0)).x(), place.left());
            }
            // Every widget after the title keeps at least its minimum width, or its minimum size
            // hint where no minimum is set. Only the title label may shrink.
            if (i > 0)
                EXPECT_GE(widget->width(),
                    widget->minimumWidth() > 0 ? widget->minimumWidth() : widget->minimumSizeHint().width());
            EXPECT_LE(place.right(), frame.width() - 1);
        }
        // The title label is narrower than its text needs. It keeps the whole title as text and
        // tool tip.
        EXPECT_LT(Find<QLabel>("CurrentDir")->width(), Find<QLabel>("CurrentDir")->sizeHint().width());
        EXPECT_EQ(LabelText("CurrentDir"), longTitle);
        EXPECT_EQ(Find<QLabel>("CurrentDir")->toolTip(), longTitle);
        test::SaveShot(&frame,
            behaviour.toolButtonCaptions ? QStringLiteral("browser_frame_session_captions")
                                         : QStringLiteral("browser_frame_session"));
    }
}

} // namespace
