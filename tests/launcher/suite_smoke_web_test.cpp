// The suite as built, end to end on a virtual X screen: the launcher starts each program, a
// profile is made and submitted to three local directories, the report is saved, and closing
// the program brings the launcher back; Elvane pings and submits to IndexNow on a local server.
#include <csignal>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "submission/submission_record.h"
#include "support/directory_csv.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"
#include "support/xvfb_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::TempDataFolder;
using velmora::test::TestServer;

namespace {

// One running program of the suite, driven through the remote-control plugin
// it loads (tests/support/remote_control_plugin.cpp).
class Remote final
{
public:
    // The socket path is where the program's plugin listens. The name only labels failure
    // messages.
    Remote(QString socket, QString name)
        : m_socket(std::move(socket))
        , m_name(std::move(name))
    {
    }

    // Waits for the program to start listening.
    bool Connect(int ms)
    {
        // Each try aborts the previous attempt and connects again with a 200 ms wait, because the
        // socket exists only once the program has started. qWaitFor repeats this until it succeeds
        // or ms runs out.
        return QTest::qWaitFor(
            [this] {
                m_connection.abort();
                m_connection.connectToServer(m_socket);
                return m_connection.waitForConnected(200);
            },
            ms);
    }

    // Sends one request and returns its answer.
    ::testing::AssertionResult Ask(const QStringList& words, QString* value = nullptr, int ms = 60000)
    {
        // One request is one line: the words joined by tabs and ended by a newline.
        m_connection.write(words.join(u'\t').toUtf8() + '\n');
        if (!m_connection.waitForBytesWritten(5000))
            return ::testing::AssertionFailure() << m_name.toStdString() << " is gone";
        // Loops because a reply can arrive in pieces. It fails if no complete line has arrived
        // within ms.
        while (!m_connection.canReadLine())
            if (!m_connection.waitForReadyRead(ms))
                return ::testing::AssertionFailure()
                    << m_name.toStdString() << " did not answer " << words.join(u' ').toStdString();
        // chopped(1) drops the newline, and section gives everything after the first tab. For
        // example "ok\t3\n" yields the value "3". A reply that does not begin with "ok" and a tab,
        // a bare "ok" included, is a failure.
        const QString line = QString::fromUtf8(m_connection.readLine()).chopped(1);
        const QString answer = line.section(u'\t', 1);
        // The value is filled in even on failure, so WaitFor and the failure message can show what
        // came back.
        if (value)
            *value = answer;
        if (!line.startsWith(u"ok\t"_s))
            return ::testing::AssertionFailure()
                << m_name.toStdString() << ": " << words.join(u' ').toStdString() << ": "
                << answer.toStdString();
        return ::testing::AssertionSuccess();
    }
    // Records a non-fatal failure if the request fails, and still returns whatever answer arrived,
    // which may be empty.
    QString Value(const QStringList& words)
    {
        QString value;
        EXPECT_TRUE(Ask(words, &value));
        return value;
    }
    // Polls a request until it answers `expected`.
    ::testing::AssertionResult WaitFor(const QStringList& words, const QString& expected, int ms = 30000)
    {
        // The value is cleared before each try so that an Ask that gets no reply is not compared
        // using the previous answer. The last value tried appears in the failure message.
        QString value;
        if (QTest::qWaitFor(
                [&] {
                    value.clear();
                    Ask(words, &value);
                    return value == expected;
                },
                ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << words.join(u' ').toStdString() << " gave \"" << value.toStdString() << "\", not \""
            << expected.toStdString() << '"';
    }
    ::testing::AssertionResult Wait(const QString& control, int ms = 60000)
    {
        // The program itself waits up to ms for the control. The reply deadline gets 5000 ms more,
        // so the program can report a timeout before Ask gives up on it.
        return Ask({ u"wait"_s, control, QString::number(ms) }, nullptr, ms + 5000);
    }
    ::testing::AssertionResult Click(const QString& control) { return Ask({ u"click"_s, control }); }
    ::testing::AssertionResult Type(const QString& control, const QString& text)
    {
        return Ask({ u"type"_s, control, text });
    }
    // An answer that is not a number gives 0, which Running treats as not running.
    qint64 Pid() { return Value({ u"pid"_s }).toLongLong(); }

private:
    QString m_socket;
    QString m_name;
    QLocalSocket m_connection;
};

// The local pages look like a plain directory's, which the README's screenshots show.
constexpr char kPageHead[]
    = "<!doctype html><html><head><style>body{font:15px sans-serif;margin:20px 28px;color:#223}"
      "h3{color:#245;font-weight:600}form{display:grid;grid-template-columns:110px 340px;gap:10px 12px;"
      "align-items:center}input,textarea{font:inherit;padding:4px}input[type=submit]{justify-self:start;"
      "padding:4px 18px}</style></head><body>";

// Looks under /proc, so this works only where /proc lists processes. A pid of zero or less never
// counts as running.
bool Running(qint64 pid)
{
    return pid > 0 && QFile::exists(u"/proc/%1"_s.arg(pid));
}

// Returns an empty string when the file cannot be opened, so a caller polling for contents simply
// sees no match yet.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One thing the user does in a window: type into a field, click a control, or
// wait for a control to show.
struct Step
{
    enum Kind { Type, Click, Wait } kind;
    QString control;
    QString text = {};
};

// A program's submission, as data: the three programs differ only here.
struct Journey
{
    // program also names the plugin's socket in the socket folder, and with a leading "T" it names
    // the main window.
    QString program; // executable, and main window "T" + program
    QString icon; // its entry in the launcher
    // Path relative to the data folder. WriteDatabase fills it with the three local directories
    // before the launcher starts.
    QString database; // "db/Arvent.csv"
    QString detailsTool;
    QList<Step> create; // makes the profile...
    QString profileFile; // ...whose file this is, relative to the data folder
    QList<Step> describe; // fills it in
    QString selection; // selection window
    QString notSubmitted; // its "every directory not yet submitted" choice
    QString fillField; // a field of the directory page the fill sets...
    QString fillValue; // ...to this
    QString shots; // prefix of the grabs' names
    // Only the Arvent journey sets this, so each of these shared windows is grabbed once.
    bool sharedShots = false; // grabs of the selection and report windows too
};

class SuiteSmokeTest : public ::testing::Test
{
protected:
    // One X server serves the whole suite. SetUp skips every test when the display name it gave is
    // empty.
    static void SetUpTestSuite()
    {
        s_xvfb = new test::XvfbServer;
        s_display = s_xvfb->display();
    }
    static void TearDownTestSuite()
    {
        delete s_xvfb;
        s_xvfb = nullptr;
    }

    void SetUp() override
    {
        if (s_display.isEmpty())
            GTEST_SKIP() << "no Xvfb on this machine";
        // The plugin folder is fixed when the tests are built. The plugin must sit in its generic
        // subfolder for QT_QPA_GENERIC_PLUGINS to load it.
        const QString plugins = QStringLiteral(VELMORA_TEST_PLUGINS);
        if (!QFile::exists(plugins + u"/generic"_s))
            GTEST_SKIP() << "the remote-control plugin is not built in " << plugins.toStdString();

        auto& s = m_server.server();
        // Each directory's home page. The number in the path is the directory's row, from 1 to 3.
        s.Get(R"(/dir/(\d+)/)",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/html"); });
        // A directory's form: the fields the three programs fill, and a submit button.
        s.Get(R"(/submit/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // req.matches[1] is the number captured by the route, so directory 2's form posts to
            // /posted/2, which the submission loop counts.
            res.set_content(std::string(kPageHead) + "<h3>Directory " + std::string(req.matches[1])
                    + ": suggest a site</h3><form method='post' action='/posted/"
                    + std::string(req.matches[1])
                    + "'><label>Title</label><input name='title'><label>URL</label><input name='url'>"
                      "<label>E-mail</label><input name='email'><label>Description</label>"
                      "<textarea name='description' rows='3'></textarea><span></span>"
                      "<input type='submit' value='Submit'></form></body></html>",
                "text/html");
        });
        s.Post(R"(/posted/(\d+))", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kPageHead) + "Thank you</body></html>", "text/html");
        });
        s.Get("/tbr", [](const httplib::Request&, httplib::Response& res) {
            // The rank service gives the same reply for every site.
            res.set_content("Rank_1:1:4\n", "text/plain");
        });
        s.Get("/feed.xml", [](const httplib::Request&, httplib::Response& res) {
            // The feed that the Brisel journey names in its profile.
            res.set_content("<?xml version='1.0'?><rss version='2.0'><channel><title>Tea News</title>"
                            "<link>http://tea.example/</link><description>Tea</description></channel></rss>",
                "application/rss+xml");
        });
        s.Get("/pad.xml", [](const httplib::Request&, httplib::Response& res) {
            // The PAD file whose address the Castrel journey enters.
            res.set_content(
                "<?xml version='1.0'?><XML_DIZ_INFO><Program_Info><Program_Name>Tea Timer</Program_Name>"
                "</Program_Info></XML_DIZ_INFO>",
                "application/xml");
        });
        s.Get("/sitemap.xml", [this](const httplib::Request&, httplib::Response& res) {
            // The sitemap lists three pages on this server. The IndexNow submission must include
            // /a.html.
            std::string xml
                = "<?xml version='1.0'?><urlset xmlns='http://www.sitemaps.org/schemas/sitemap/0.9'>";
            for (const char* page : { "/", "/a.html", "/b.html" })
                xml += "<url><loc>" + m_server.url(QString::fromLatin1(page)).toStdString() + "</loc></url>";
            res.set_content(xml + "</urlset>", "application/xml");
        });
        s.Get("/robots.txt", [this](const httplib::Request&, httplib::Response& res) {
            // robots.txt names the sitemap, which is what Elvane's final check reports.
            res.set_content("Sitemap: " + m_server.url(u"/sitemap.xml"_s).toStdString() + "\n", "text/plain");
        });
        s.Post("/webmasters/sitemaps/ping",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        s.Get("/addurl", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kPageHead)
                    + "<h3>Add your site</h3><form><label>Address</label><input name='url'><span></span>"
                      "<input type='submit' value='Add URL'></form></body></html>",
                "text/html");
        });
        // IndexNow replies with status 202 and no body.
        s.Post("/indexnow", [](const httplib::Request&, httplib::Response& res) { res.status = 202; });
        // The logger runs for each request on the server thread. It stores "method target body"
        // under m_mutex, the form that Requests matches by prefix.
        s.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(req.method + " " + req.target + " " + req.body);
        });
        m_server.start();

        // Every address the programs use points at the local server.
        QByteArray endpoints = "[Endpoints]\r\n";
        // Each listed key gets the server's base address. IndexNow alone gets a full path, because
        // it posts to the /indexnow route.
        for (const char* key : { "PageRankHost", "UpdateServer", "SuggestServer", "HomePage", "PingGoogle",
                 "PingBing", "PingYahoo", "PingAsk", "PingMoreover", "AddUrlGoogle", "AddUrlYahoo",
                 "AddUrlBing", "AddUrlWhatUSeek", "AddUrlOkidoki" })
            endpoints += QByteArray(key) + "=" + m_server.url(QString()).toUtf8() + "\r\n";
        endpoints += "IndexNow=" + m_server.url(u"/indexnow"_s).toUtf8() + "\r\n";
        m_data.write(u"endpoints.ini"_s, endpoints);
        // English is selected so that text checks, such as the robots.txt label, compare against
        // the English texts.
        m_data.write(u"options.ini"_s, "[Language]\r\nSelected=English\r\n");

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"DISPLAY"_s, QString::fromLatin1(s_display));
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_environment.insert(u"XDG_DATA_HOME"_s, qEnvironmentVariable("XDG_DATA_HOME"));
        m_environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
        m_environment.insert(u"QT_PLUGIN_PATH"_s, plugins);
        // The text after the colon is the socket folder. Each program then listens there under its
        // own name, which Program() connects to.
        m_environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"velmoraremote:"_s + m_sockets.path());
    }

    void TearDown() override
    {
        // Programs started by the launcher are not held by m_launcher, so any still alive are
        // ended by pid with SIGTERM.
        for (qint64 pid : std::as_const(m_started))
            if (Running(pid))
                ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (m_launcher.state() != QProcess::NotRunning) {
            m_launcher.kill();
            m_launcher.waitForFinished(5000);
        }
    }

    // The returned Remote has not connected yet. Callers must call Connect before sending
    // requests.
    Remote Program(const QString& name) const { return Remote(m_sockets.filePath(name), name); }

    // rfind with position 0 is a prefix test. For example, "POST /posted/1" matches a logged "POST
    // /posted/1  title=...".
    QStringList Requests(const std::string& start) const
    {
        std::lock_guard lock(m_mutex);
        QStringList found;
        for (const std::string& r : m_requests)
            if (r.rfind(start, 0) == 0)
                found << QString::fromStdString(r);
        return found;
    }

    // Starts the launcher and clicks a program's entry; the launcher ends
    // and the program comes up.
    void StartFromLauncher(const QString& icon, Remote& program)
    {
        // The launcher gets the environment built in SetUp, and its output goes to this process's
        // own channels.
        m_launcher.setProcessEnvironment(m_environment);
        m_launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        m_launcher.start(GetProgramFolder() + u"Velmora"_s, {});
        ASSERT_TRUE(m_launcher.waitForStarted(10000));
        Remote launcher = Program(u"Velmora"_s);
        ASSERT_TRUE(launcher.Connect(30000)) << "the launcher starts";
        // Tvlm is the launcher's main window. The test waits for it before checking files or
        // clicking.
        ASSERT_TRUE(launcher.Wait(u"Tvlm"_s));
        Shot(launcher, u"Tvlm"_s, u"launcher"_s);
        // The launcher made the data folder and copied the shipped databases.
        for (const char* file : { "db/Arvent.csv", "db/Brisel.csv", "db/Castrel.csv" })
            EXPECT_TRUE(QFile::exists(m_data.file(QString::fromLatin1(file)))) << file;
        // Clicking the icon must start the program and make the launcher exit with code 0.
        ASSERT_TRUE(launcher.Click(icon));
        EXPECT_TRUE(m_launcher.waitForFinished(30000)) << "the launcher ends after starting a program";
        EXPECT_EQ(m_launcher.exitCode(), 0);
        ASSERT_TRUE(program.Connect(90000)) << "the launcher started the program";
        // The pid is recorded so that TearDown can end the program if the test stops early.
        m_started << program.Pid();
    }

    // Closes the program's main window: the program ends and the launcher
    // comes back; closing that ends the suite.
    void CloseAndReturnToLauncher(Remote& program, const QString& mainWindow)
    {
        // The pid is read before closing, because the program can no longer answer afterwards.
        const qint64 pid = program.Pid();
        ASSERT_TRUE(program.Ask({ u"close"_s, mainWindow }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Running(pid); }, 30000)) << "the program ends";
        Remote launcher = Program(u"Velmora"_s);
        ASSERT_TRUE(launcher.Connect(30000)) << "closing the program brings the launcher back";
        ASSERT_TRUE(launcher.Wait(u"Tvlm"_s));
        // The launcher that comes back is a new process, so its pid differs from the closed
        // program's. It is recorded for TearDown.
        const qint64 again = launcher.Pid();
        m_started << again;
        EXPECT_NE(again, pid);
        ASSERT_TRUE(launcher.Ask({ u"close"_s, u"Tvlm"_s }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Running(again); }, 30000))
            << "closing the launcher ends it";
    }

    // With VELMORA_SHOTS_DIR set, the program grabs the window that holds
    // `control` into that folder (how scripts/screenshots makes the README's).
    static void Shot(Remote& program, const QString& control, const QString& name)
    {
        const QString folder = qEnvironmentVariable("VELMORA_SHOTS_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(1500); // the browser's last changes reach the screen
        // The program writes the PNG itself, into the folder given in the request.
        EXPECT_TRUE(program.Ask({ u"grab"_s, control, folder + u'/' + name + u".png"_s }));
    }

    // An ASSERT here returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    static void Perform(Remote& program, const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Type:
                ASSERT_TRUE(program.Type(step.control, step.text));
                break;
            case Step::Click:
                ASSERT_TRUE(program.Click(step.control));
                break;
            case Step::Wait:
                ASSERT_TRUE(program.Wait(step.control));
                break;
            }
        }
    }

    // Three directories of the program's database, all on the local server.
    void WriteDatabase(const QString& file) const
    {
        // Each row's fields are joined by "|". For example, row 1 is "Alpha
        // Directory|<base>/dir/1/|<base>/submit/1|3|English|free|0", and the fourth field runs
        // from 3 to 5.
        QByteArray csv = test::kDirectoryHeader;
        for (int i = 1; i <= 3; ++i)
            csv += QByteArray(kTitles[i - 1]) + "|" + m_server.url(u"/dir/%1/"_s.arg(i)).toUtf8() + "|"
                + m_server.url(u"/submit/%1"_s.arg(i)).toUtf8() + "|" + QByteArray::number(i + 2)
                + "|English|free|0\r\n";
        m_data.write(file, csv);
    }

    // The whole submission: details, selection, three pages filled and
    // submitted, the report saved, the program closed.
    void Submit(const Journey& journey)
    {
        // The database is written before the launcher starts the program.
        WriteDatabase(journey.database);
        Remote program = Program(journey.program);
        ASSERT_NO_FATAL_FAILURE(StartFromLauncher(journey.icon, program));
        // The main window's name is "T" followed by the program name, for example TArvent.
        const QString mainWindow = u'T' + journey.program;
        ASSERT_TRUE(program.Wait(mainWindow, 90000));

        // A new profile in the details window.
        ASSERT_TRUE(program.Click(journey.detailsTool));
        ASSERT_NO_FATAL_FAILURE(Perform(program, journey.create));
        const QString profile = m_data.file(journey.profileFile);
        // The profile's file appears only after the create steps. It is polled for up to 10 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(profile); }, 10000)) << "the profile's file";
        ASSERT_NO_FATAL_FAILURE(Perform(program, journey.describe));
        Shot(program, u"NextBtn"_s, journey.shots + u"_details"_s);

        // The selection: every directory not yet submitted, which is all three.
        ASSERT_TRUE(program.Click(u"NextBtn"_s));
        ASSERT_TRUE(program.Wait(journey.notSubmitted));
        // The profile's file holds what was typed (at the latest once Next was pressed).
        EXPECT_TRUE(QTest::qWaitFor([&] { return ReadText(profile).contains(journey.fillValue); }, 10000))
            << qPrintable(ReadText(profile));
        ASSERT_TRUE(program.Click(journey.notSubmitted));
        // The Selected label reads "3" once all three local directories are chosen.
        EXPECT_TRUE(program.WaitFor({ u"text"_s, u"Selected"_s }, u"3"_s));
        if (journey.sharedShots)
            Shot(program, journey.selection, journey.shots + u"_selection"_s);
        // The Next button is addressed as window/control, because the details window has a NextBtn
        // too.
        ASSERT_TRUE(program.Click(journey.selection + u"/NextBtn"_s));

        // Each page is filled from the profile; the "user" submits it and
        // moves on, and the profile's file records it.
        for (int i = 1; i <= 3; ++i) {
            const QString title = QString::fromLatin1(kTitles[i - 1]);
            SCOPED_TRACE(title.toStdString());
            // Waits until the session shows this directory before checking its page.
            ASSERT_TRUE(program.WaitFor({ u"text"_s, u"CurrentDir"_s }, title, 60000));
            // The "|| {}" makes the script yield undefined instead of throwing while the field is
            // missing, so WaitFor keeps polling until the page is filled.
            ASSERT_TRUE(program.WaitFor(
                { u"js"_s, u"Browser"_s,
                    u"(document.getElementsByName('%1')[0] || {}).value"_s.arg(journey.fillField) },
                journey.fillValue, 30000))
                << "the page was filled";
            if (i == 1)
                Shot(program, mainWindow, journey.shots + u"_session"_s);
            ASSERT_TRUE(program.Ask({ u"js"_s, u"Browser"_s, u"document.forms[0].submit()"_s }));
            // Waits for exactly one POST to this directory's /posted/ route.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return Requests("POST /posted/" + std::to_string(i)).size() == 1; }, 20000));
            // The form body is URL-encoded with '+' for spaces. fillValue is percent-encoded and
            // %20 is turned into '+' to match: "Best Shop" becomes "Best+Shop", and in Castrel's
            // address ':' and '/' become %3A and %2F.
            EXPECT_TRUE(Requests("POST /posted/" + std::to_string(i))
                            .value(0)
                            .contains(QString::fromUtf8(QUrl::toPercentEncoding(journey.fillValue))
                                          .replace(u"%20"_s, u"+"_s)))
                << Requests("POST /posted/").join(u'\n').toStdString();
            ASSERT_TRUE(
                program.WaitFor({ u"js"_s, u"Browser"_s, u"document.body ? document.body.innerText : ''"_s },
                    u"Thank you"_s));
            // For the first two directories, Next moves on and records the directory. The third is
            // recorded by Finish below.
            if (i < 3) {
                ASSERT_TRUE(program.WaitFor({ u"enabled"_s, u"BrowserFrame1/NextBtn"_s }, u"1"_s));
                ASSERT_TRUE(program.Click(u"BrowserFrame1/NextBtn"_s));
                EXPECT_TRUE(QTest::qWaitFor([&] { return IsDirectorySubmitted(profile, title); }, 10000));
            }
        }
        // Finish records the last directory too, then opens the report.
        ASSERT_TRUE(program.WaitFor({ u"enabled"_s, u"FinishBtn"_s }, u"1"_s));
        ASSERT_TRUE(program.Click(u"FinishBtn"_s));
        for (const char* title : kTitles)
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return IsDirectorySubmitted(profile, QString::fromLatin1(title)); }, 10000))
                << title;

        // The report, generated and saved as a file.
        ASSERT_TRUE(program.Wait(u"GenerateBtn"_s));
        ASSERT_TRUE(program.Click(u"GenerateBtn"_s));
        ASSERT_TRUE(program.WaitFor({ u"enabled"_s, u"SaveBtn"_s }, u"1"_s));
        if (journey.sharedShots)
            Shot(program, u"GenerateBtn"_s, journey.shots + u"_report"_s);
        ASSERT_TRUE(program.Click(u"SaveBtn"_s));
        // The report goes to a temporary folder of its own, named after the program.
        const QString report = m_reports.filePath(journey.program + u"-report.html"_s);
        // The save dialog may not be open yet, so "save" is retried until the program accepts it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return bool(program.Ask({ u"save"_s, report }));
            },
            20000))
            << "the save dialog opens";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(report); }, 10000)) << "the report is saved";
        const QString html = ReadText(report);
        for (const char* title : kTitles)
            EXPECT_TRUE(html.contains(QString::fromLatin1(title))) << title;
        EXPECT_TRUE(html.contains(journey.fillValue));
        // The report window is closed and must be gone within 10 s. The reply deadline leaves 5 s
        // more for the program to answer.
        ASSERT_TRUE(program.Ask({ u"close"_s, u"GenerateBtn"_s }));
        ASSERT_TRUE(program.Ask({ u"gone"_s, u"GenerateBtn"_s, u"10000"_s }, nullptr, 15000));
        // Home shows the start page, every step done.
        if (journey.sharedShots && !qEnvironmentVariableIsEmpty("VELMORA_SHOTS_DIR")) {
            ASSERT_TRUE(program.Click(u"HomeTB"_s));
            Shot(program, mainWindow, journey.shots + u"_start"_s);
        }

        ASSERT_NO_FATAL_FAILURE(CloseAndReturnToLauncher(program, mainWindow));
        // The record outlives the program.
        for (const char* title : kTitles)
            EXPECT_TRUE(IsDirectorySubmitted(profile, QString::fromLatin1(title))) << title;
    }

    // Titles in database row order, so kTitles[i - 1] is row i, with the form at /submit/i.
    static inline const char* const kTitles[] = { "Alpha Directory", "Beta Directory", "Gamma Directory" };
    static inline test::XvfbServer* s_xvfb = nullptr;
    static inline QByteArray s_display;

    TempDataFolder m_data;
    TestServer m_server;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    QTemporaryDir m_sockets;
    QTemporaryDir m_reports;
    QProcessEnvironment m_environment;
    QProcess m_launcher;
    QList<qint64> m_started;
};

} // namespace

TEST_F(SuiteSmokeTest, ArventSubmitsAWebsiteToThreeDirectories)
{
    // Arvent's profile, named Shop, is stored at arvent/Shop.vlm. Each directory page's title
    // field must be filled with "Best Shop".
    Submit({ .program = u"Arvent"_s,
        .icon = u"ArventIcon"_s,
        .database = u"db/Arvent.csv"_s,
        .detailsTool = u"ArventDetailsTB"_s,
        .create = { { Step::Wait, u"arventName"_s }, { Step::Type, u"arventName"_s, u"Shop"_s },
            { Step::Click, u"CreateBtn"_s } },
        .profileFile = u"arvent/Shop.vlm"_s,
        .describe = { { Step::Type, u"WebsiteUrl"_s, u"http://shop.example/"_s },
            { Step::Type, u"WebsiteTitle"_s, u"Best Shop"_s }, { Step::Click, u"AddTitleBtn"_s },
            { Step::Type, u"WebsiteDescription"_s, u"A shop for everything"_s },
            { Step::Click, u"AddDescBtn"_s }, { Step::Type, u"AuthorEmail"_s, u"ana@shop.example"_s } },
        .selection = u"TSelectDirectories"_s,
        .notSubmitted = u"SelectDirNotSubRadio"_s,
        .fillField = u"title"_s,
        .fillValue = u"Best Shop"_s,
        .shots = u"arvent"_s,
        .sharedShots = true });
}

TEST_F(SuiteSmokeTest, BriselSubmitsAFeedToThreeDirectories)
{
    // Brisel's profile lives under feed/. Its pages' title field gets the feed title, not the
    // profile name.
    Submit({ .program = u"Brisel"_s,
        .icon = u"BriselIcon"_s,
        .database = u"db/Brisel.csv"_s,
        .detailsTool = u"BriselDetailsTB"_s,
        .create = { { Step::Wait, u"FeedName"_s }, { Step::Type, u"FeedName"_s, u"Tea News"_s },
            { Step::Click, u"CreateBtn"_s } },
        .profileFile = u"feed/Tea News.vlm"_s,
        .describe = { { Step::Type, u"FeedTitle"_s, u"Tea News Weekly"_s },
            { Step::Type, u"FeedUrl"_s, m_server.url(u"/feed.xml"_s) },
            { Step::Type, u"WebsiteUrl"_s, u"http://tea.example/"_s },
            { Step::Type, u"AuthorEmail"_s, u"ana@tea.example"_s }, { Step::Type, u"FeedKeys"_s, u"tea"_s },
            { Step::Type, u"FeedDescription"_s, u"All about tea"_s }, { Step::Click, u"AddDescBtn"_s } },
        .selection = u"TSelectDirectories"_s,
        .notSubmitted = u"SelectDirNotSubRadio"_s,
        .fillField = u"title"_s,
        .fillValue = u"Tea News Weekly"_s,
        .shots = u"brisel"_s });
}

TEST_F(SuiteSmokeTest, CastrelSubmitsAProductToThreeDirectories)
{
    // Castrel's journey runs only when its executable is present in the program folder.
    if (!QFile::exists(GetProgramFolder() + u"Castrel"_s))
        GTEST_SKIP() << "the Castrel executable is not built, so its journey cannot run";
    Submit({ .program = u"Castrel"_s,
        .icon = u"CastrelIcon"_s,
        .database = u"db/Castrel.csv"_s,
        .detailsTool = u"DetailsTB"_s,
        .create
        = { { Step::Wait, u"CreateBtn"_s }, { Step::Click, u"CreateBtn"_s }, { Step::Wait, u"ProductName"_s },
            { Step::Type, u"ProductName"_s, u"Tea Timer"_s }, { Step::Click, u"AddBtn"_s } },
        .profileFile = u"products/Tea Timer.vlm"_s,
        // A product's fields reach its file through Update (or Next).
        .describe = { { Step::Type, u"PadUrl"_s, m_server.url(u"/pad.xml"_s) },
            { Step::Type, u"ContactEmail"_s, u"ana@tea.example"_s },
            { Step::Type, u"LinkBackUrl"_s, u"http://tea.example/"_s }, { Step::Click, u"UpdateBtn"_s } },
        // The selection window keeps the website program's control names.
        .selection = u"TSelectSites"_s,
        .notSubmitted = u"SelectDirNotSubRadio"_s,
        // Every field the PAD plan knows gets the PAD address, "email" included.
        .fillField = u"email"_s,
        .fillValue = m_server.url(u"/pad.xml"_s),
        .shots = u"castrel"_s });
}

TEST_F(SuiteSmokeTest, ElvanePingsAndSubmitsToIndexNow)
{
    // Elvane is started through the launcher like the other programs, and its main window is
    // TPing.
    Remote elvane = Program(u"Elvane"_s);
    ASSERT_NO_FATAL_FAILURE(StartFromLauncher(u"ElvaneIcon"_s, elvane));
    ASSERT_TRUE(elvane.Wait(u"TPing"_s, 60000));

    const QString sitemap = m_server.url(u"/sitemap.xml"_s).mid(7); // typed after "http://"
    ASSERT_TRUE(elvane.Type(u"SubmitUrl"_s, sitemap));
    ASSERT_TRUE(elvane.Type(u"IndexNowKey"_s, u"smoke-key-1234"_s));
    ASSERT_TRUE(elvane.Wait(u"slist"_s));
    // Reads the first column of rows 0 to 5 and ticks only the Google and IndexNow rows.
    for (int row = 0; row < 6; ++row)
        if (const QString engine = elvane.Value({ u"cell"_s, u"slist"_s, QString::number(row), u"0"_s });
            engine == u"Google" || engine == u"IndexNow")
            ASSERT_TRUE(elvane.Ask({ u"tick"_s, u"slist"_s, QString::number(row) }));
    ASSERT_TRUE(elvane.WaitFor({ u"enabled"_s, u"PingBtn"_s }, u"1"_s));
    ASSERT_TRUE(elvane.Click(u"PingBtn"_s));
    // The run ends with the robots.txt check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Requests("GET /robots.txt").isEmpty(); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return elvane.Value({ u"text"_s, u"RobotsLbl"_s }).startsWith(u"robots.txt names this sitemap"_s);
        },
        10000));

    const QStringList pings = Requests("POST /webmasters/sitemaps/ping");
    // A single POST to the ping route shows that only the Google row sent a ping.
    ASSERT_EQ(pings.size(), 1) << "only Google was ticked";
    EXPECT_TRUE(pings[0].contains(u"http://"_s + sitemap)) << pings[0].toStdString();
    const QStringList submissions = Requests("POST /indexnow");
    ASSERT_EQ(submissions.size(), 1);
    EXPECT_TRUE(submissions[0].contains(u"smoke-key-1234"_s)) << submissions[0].toStdString();
    // The submission carries a page taken from the sitemap, so Elvane read the sitemap before
    // submitting.
    EXPECT_TRUE(submissions[0].contains(m_server.url(u"/a.html"_s))) << submissions[0].toStdString();
    // Column 1 of each ticked row must come to read "Ok".
    for (int row = 0; row < 6; ++row) {
        const QString engine = elvane.Value({ u"cell"_s, u"slist"_s, QString::number(row), u"0"_s });
        if (engine == u"Google" || engine == u"IndexNow")
            EXPECT_TRUE(elvane.WaitFor({ u"cell"_s, u"slist"_s, QString::number(row), u"1"_s }, u"Ok"_s))
                << engine.toStdString();
    }
    Shot(elvane, u"TPing"_s, u"elvane"_s);
    // The key is kept for the next run.
    EXPECT_TRUE(ReadText(m_data.file(u"settings.ini"_s)).contains(u"IndexNowKey=smoke-key-1234"_s));

    ASSERT_NO_FATAL_FAILURE(CloseAndReturnToLauncher(elvane, u"TPing"_s));
}

// Dunmere is started directly and held by m_launcher, so its own exit code can be checked at the
// end.
TEST_F(SuiteSmokeTest, DunmereFillsAnAddUrlPageAndBringsTheLauncherBack)
{
    // The user starts Dunmere; its closing starts the launcher.
    m_launcher.setProcessEnvironment(m_environment);
    m_launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    m_launcher.start(GetProgramFolder() + u"Dunmere"_s, {});
    ASSERT_TRUE(m_launcher.waitForStarted(10000));
    Remote dunmere = Program(u"Dunmere"_s);
    ASSERT_TRUE(dunmere.Connect(60000));
    ASSERT_TRUE(dunmere.Wait(u"TDunmere"_s));
    ASSERT_TRUE(dunmere.Type(u"SubmitUrl"_s, u"www.tea.example"_s));
    ASSERT_TRUE(dunmere.Click(u"SubmitBtn"_s));
    EXPECT_TRUE(
        dunmere.WaitFor({ u"js"_s, u"Browser"_s, u"(document.getElementsByName('url')[0] || {}).value"_s },
            u"http://www.tea.example"_s))
        << "the add-URL page carries the address";
    // Exactly one fetch of the add-URL page.
    EXPECT_EQ(Requests("GET /addurl").size(), 1);
    Shot(dunmere, u"TDunmere"_s, u"dunmere"_s);
    ASSERT_NO_FATAL_FAILURE(CloseAndReturnToLauncher(dunmere, u"TDunmere"_s));
    // m_launcher holds Dunmere here, so the check is that Dunmere itself ended with code 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_launcher.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(m_launcher.exitCode(), 0);
}
