// Tests of the sitemap ping window, driven through its controls against a local server.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/endpoints.h"
#include "common/ini_file.h"
#include "common/own_settings.h"
#include "sitemap_ping/ping.h"
#include "support/gate.h"
#include "support/raw_server.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Row captions in the order the tree lists them; row() maps a caption to its index, so this order
// must match the window's.
const QStringList kRows { u"Google"_s, u"Yahoo"_s, u"Bing"_s, u"Ask"_s, u"Moreover"_s, u"IndexNow"_s };

// Each test gets a local HTTP server that records every request reaching its status handlers,
// every endpoint pointed at that server, and a shown window.
class PingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // English is selected so row statuses read "Ok" and "Failed".
        m_data.write(u"options.ini"_s, "[Language]\r\nSelected=English\r\n");
        auto& s = m_server.server();
        // answer(status) builds a handler that records the request under the mutex, because the
        // server runs handlers on its own threads, and replies with that status; a 302 adds
        // Location /ok, which has no handler here.
        auto answer = [this](int status) {
            return [this, status](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(req);
                }
                res.status = status;
                if (status == 302)
                    res.set_header("Location", "/ok");
            };
        };
        // Each status answers both its bare path and any path below it, since the window appends
        // its own path to an endpoint base, e.g. /status/200/webmasters/sitemaps/ping.
        for (const int status : { 200, 202, 204, 302, 422 }) {
            const std::string path = "/status/" + std::to_string(status);
            s.Post(path + "/.*", answer(status));
            s.Post(path, answer(status));
        }
        // The sitemap lists three addresses on the server itself, which is where the count "3
        // addresses sent." comes from.
        s.Get("/sitemap.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("<urlset><url><loc>" + site("/") + "</loc></url><url><loc>" + site("/a")
                    + "</loc></url><url><loc>" + site("/b") + "</loc></url></urlset>",
                "application/xml");
        });
        // robots.txt names /sitemap.xml, so the robots label reports the sitemap as named only
        // when SubmitUrl points there.
        s.Get("/robots.txt", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("User-agent: *\nSitemap: " + site("/sitemap.xml") + "\n", "text/plain");
        });
        // The server starts before any url() call, so endpoint overrides get its real address.
        m_server.start();
        // Every engine answers 200 unless a test says otherwise.
        for (const char* key : { "PingGoogle", "PingYahoo", "PingBing", "PingAsk", "PingMoreover" })
            OverrideEndpoint(QLatin1String(key), m_server.url(u"/status/200"_s));
        // The IndexNow endpoint answers 202 instead of 200.
        OverrideEndpoint(u"IndexNow"_s, m_server.url(u"/status/202"_s));

        m_window = std::make_unique<TPing>();
        m_window->show();
        // Waiting for exposure lets key and mouse events reach the tree.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_list = find<QTreeWidget>("slist");
    }

    // Overrides are cleared after each test so none carries into the next one.
    void TearDown() override { ClearEndpointOverrides(); }

    std::string site(const char* path) const { return m_server.url(QLatin1String(path)).toStdString(); }

    template <typename T> T* find(const char* name) const
    {
        T* control = m_window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // An unknown caption gives index -1, which yields no item.
    QTreeWidgetItem* row(const QString& caption) const
    {
        return m_list->topLevelItem(int(kRows.indexOf(caption)));
    }

    // Ticks or unticks a row as a user does: select it and press space.
    void toggle(const QString& caption)
    {
        // The row becomes current, then Space flips its check state.
        m_list->setCurrentItem(row(caption));
        QTest::keyClick(m_list, Qt::Key_Space);
    }

    // Results are read straight after the click, so these checks rely on the click returning only
    // after the run ends.
    void run() { QTest::mouseClick(find<QPushButton>("PingBtn"), Qt::LeftButton); }

    // Collects column 1 of each row in kRows order; rows not run stay empty.
    QStringList statuses() const
    {
        QStringList out;
        for (const QString& caption : kRows)
            out.append(row(caption)->text(1));
        return out;
    }

    // Hands over and empties the recorded requests, so each check sees only the requests sent
    // since the last call.
    std::vector<httplib::Request> takeRequests()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_requests, {});
    }

    test::TempDataFolder m_data;
    test::TestServer m_server;
    // Guards m_requests between server threads and the test thread.
    std::mutex m_mutex;
    std::vector<httplib::Request> m_requests;
    std::unique_ptr<TPing> m_window;
    QTreeWidget* m_list = nullptr;
};

// Ping is enabled while at least one row is ticked: Ask on, then Bing on and Ask off keeps it on,
// and Bing off turns it off.
TEST_F(PingWindow, StartsWithSixUntickedRowsAndTicksEnableTheRun)
{
    ASSERT_EQ(m_list->topLevelItemCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_list->topLevelItem(i)->text(0), kRows[i]);
        EXPECT_EQ(m_list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    auto* ping = find<QPushButton>("PingBtn");
    EXPECT_FALSE(ping->isEnabled());
    toggle(u"Ask"_s);
    EXPECT_TRUE(ping->isEnabled());
    toggle(u"Bing"_s);
    toggle(u"Ask"_s);
    EXPECT_TRUE(ping->isEnabled());
    toggle(u"Bing"_s);
    EXPECT_FALSE(ping->isEnabled());
    EXPECT_EQ(find<QLineEdit>("SubmitUrl")->text(), u"www.example.com/sitemap.xml"_s);
}

TEST_F(PingWindow, OnlyBingSendsOnePostAndTheBarWalksEveryRow)
{
    auto gate = std::make_shared<test::Gate>();
    m_server.server().Post(
        "/slow/webmaster/ping.aspx", [this, gate](const httplib::Request& req, httplib::Response& res) {
            gate->Pass();
            std::lock_guard lock(m_mutex);
            m_requests.push_back(req);
            res.status = 200;
        });
    // Bing's endpoint base becomes /slow, and the window appends /webmaster/ping.aspx to it.
    OverrideEndpoint(u"PingBing"_s, m_server.url(u"/slow"_s));
    toggle(u"Bing"_s);

    auto* bar = find<QProgressBar>("ProgressBar");
    auto* close = find<QPushButton>("CloseBtn");
    // The spy records every value the bar takes during the run.
    QSignalSpy positions(bar, &QProgressBar::valueChanged);
    // Seen while the server holds the request: the window keeps running its events.
    bool closeEnabledDuringRun = true;
    // The timer fires inside run(), because the window keeps handling events during a run; it
    // waits up to 10 s for the request to arrive.
    bool barVisibleDuringRun = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return gate->Arrived(); }, 10000));
        closeEnabledDuringRun = close->isEnabled();
        barVisibleDuringRun = bar->isVisible();
        gate->Open();
    });
    run();

    EXPECT_FALSE(closeEnabledDuringRun);
    EXPECT_TRUE(barVisibleDuringRun);
    QList<int> seen;
    for (const QList<QVariant>& args : positions)
        seen.append(args.at(0).toInt());
    // The bar takes one step per row, unticked rows included: 0 through 5.
    EXPECT_EQ(seen, QList<int>({ 0, 1, 2, 3, 4, 5 }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(close->isEnabled());

    const auto requests = takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    const httplib::Request& r = requests.front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.target, "/slow/webmaster/ping.aspx?siteMap=http://www.example.com/sitemap.xml");
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.get_header_value("Accept"), "text/html, */*");
    EXPECT_EQ(r.get_header_value("User-Agent"), "Mozilla/3.0 (compatible; Velmora)");
    // Only the ticked Bing row receives a status.
    EXPECT_EQ(statuses(), QStringList({ u""_s, u""_s, u"Ok"_s, u""_s, u""_s, u""_s }));
}

TEST_F(PingWindow, OutcomesAndASecondRunReplacingOnlyTickedRows)
{
    // One raw server sends an empty reply and the other sends a line that is not HTTP.
    test::RawServer silent({});
    test::RawServer garbage("garbage\r\n\r\n");
    OverrideEndpoint(u"PingGoogle"_s, m_server.url(u"/status/302"_s));
    OverrideEndpoint(u"PingYahoo"_s, m_server.url(u"/status/200"_s));
    OverrideEndpoint(u"PingBing"_s, m_server.url(u"/status/204"_s));
    OverrideEndpoint(u"PingAsk"_s, silent.url(u""_s));
    OverrideEndpoint(u"PingMoreover"_s, garbage.url(u""_s));
    // A one-second time-out ends the request to the silent server so the run can go on.
    m_window->SetRequestTimeout(1);
    // The first five rows are ticked; IndexNow is left out.
    for (const QString& caption : kRows.first(5))
        toggle(caption);
    run();
    // A 302 reply ends as Failed, and a 204 reply leaves the text empty; each reply is shown in
    // the tooltip.
    EXPECT_EQ(statuses(), QStringList({ u"Failed"_s, u"Ok"_s, u""_s, u"Failed"_s, u"Failed"_s, u""_s }));
    EXPECT_EQ(row(u"Google"_s)->toolTip(1), u"HTTP 302"_s);
    EXPECT_EQ(row(u"Bing"_s)->toolTip(1), u"HTTP 204"_s);
    EXPECT_EQ(silent.connections(), 1); // the time-out ended it and the run went on
    takeRequests();

    // Google now answers 200 and Yahoo 302; only Google and Moreover are ticked.
    OverrideEndpoint(u"PingGoogle"_s, m_server.url(u"/status/200"_s));
    OverrideEndpoint(u"PingYahoo"_s, m_server.url(u"/status/302"_s));
    // Unticking Yahoo, Bing and Ask leaves only Google and Moreover ticked for the second run.
    for (const QString& caption : { u"Yahoo"_s, u"Bing"_s, u"Ask"_s })
        toggle(caption);
    run();
    // Unticked rows keep their old text, so Yahoo still reads Ok though its endpoint now answers
    // 302.
    EXPECT_EQ(statuses(), QStringList({ u"Ok"_s, u"Ok"_s, u""_s, u"Failed"_s, u"Failed"_s, u""_s }));
    const auto requests = takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Moreover's request goes to the raw server, so Google's is the only one recorded.
    EXPECT_EQ(requests[0].path, "/status/200/webmasters/sitemaps/ping");
    EXPECT_EQ(silent.connections(), 1);
}

// Google's reply sets a cookie that Yahoo, pinged later in the same run on the same host, sends
// back; the second run pings only Yahoo and carries no cookie.
TEST_F(PingWindow, CookiesComeBackWithinARunOnly)
{
    m_server.server().Post(
        "/cookie/webmasters/sitemaps/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "engine=1; Path=/");
        });
    OverrideEndpoint(u"PingGoogle"_s, m_server.url(u"/cookie"_s));
    toggle(u"Google"_s);
    toggle(u"Yahoo"_s);
    run();
    toggle(u"Google"_s);
    run();
    const auto requests = takeRequests(); // Yahoo's, one per run
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].get_header_value("Cookie"), "engine=1");
    EXPECT_FALSE(requests[1].has_header("Cookie"));
}

TEST_F(PingWindow, TypedAddressesAreSentAsTyped)
{
    const QString longAddress = u"www.example.com/"_s + QString(4984, u'a');
    const struct
    {
        QString typed;
        std::string sent;
    } cases[] = {
        { u"www.example.com/my sitemap.xml"_s, "http://www.example.com/my sitemap.xml" },
        { u"http://www.example.com/sitemap.xml"_s, "http://http://www.example.com/sitemap.xml" },
        { longAddress, "http://" + longAddress.toStdString() },
    };
    toggle(u"Bing"_s);
    // The text is sent as typed: the space stays, and a scheme typed by hand is doubled.
    for (const auto& c : cases) {
        find<QLineEdit>("SubmitUrl")->setText(c.typed);
        run();
        const auto requests = takeRequests();
        ASSERT_EQ(requests.size(), 1u);
        // get_param_value decodes the parameter before it is compared.
        EXPECT_EQ(requests[0].get_param_value("siteMap"), c.sent);
        EXPECT_EQ(row(u"Bing"_s)->text(1), u"Ok"_s);
    }
}

TEST_F(PingWindow, WithoutACatalogueStatusesStayEmpty)
{
    // An empty Selected value loads no catalogue: status texts stay empty, but tooltips are still
    // set.
    m_data.write(u"options.ini"_s, "[Language]\r\nSelected=\r\n");
    OverrideEndpoint(u"PingAsk"_s, m_server.url(u"/status/302"_s));
    toggle(u"Bing"_s);
    toggle(u"Ask"_s);
    run();
    EXPECT_EQ(statuses(), QStringList(6, QString()));
    EXPECT_EQ(row(u"Ask"_s)->toolTip(1), u"HTTP 302"_s);
}

TEST_F(PingWindow, IndexNowPostsTheSitemapWithTheKeyAndReportsTheAnswer)
{
    find<QLineEdit>("SubmitUrl")->setText(m_server.url(u"/sitemap.xml"_s).mid(7));
    auto* key = find<QLineEdit>("IndexNowKey");
    key->setText(u"abcdef-0123456789"_s);
    toggle(u"IndexNow"_s);
    run();
    EXPECT_EQ(row(u"IndexNow"_s)->text(1), u"Ok"_s);
    EXPECT_EQ(row(u"IndexNow"_s)->toolTip(1), u"3 addresses sent."_s);
    auto requests = takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(requests[0].body)).object();
    EXPECT_EQ(body.value(u"key"_s).toString(), u"abcdef-0123456789"_s);
    // The host is taken from the sitemap's address, which is the local server.
    EXPECT_EQ(body.value(u"host"_s).toString(), u"127.0.0.1"_s);
    EXPECT_EQ(body.value(u"urlList"_s).toArray().size(), 3);
    EXPECT_TRUE(find<QLabel>("RobotsLbl")->text().startsWith(u"robots.txt names this sitemap"_s));
    test::SaveShot(m_window.get(), u"elvane_indexnow"_s);

    // A 422 reply ends as Failed, with the code in the tooltip.
    OverrideEndpoint(u"IndexNow"_s, m_server.url(u"/status/422"_s));
    run();
    EXPECT_EQ(row(u"IndexNow"_s)->text(1), u"Failed"_s);
    EXPECT_TRUE(row(u"IndexNow"_s)->toolTip(1).contains(u"HTTP 422"_s));
    ASSERT_EQ(takeRequests().size(), 1u);

    // A sitemap that is not XML, and a key that breaks the rule: nothing is posted.
    m_server.server().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><p>Hello</html>", "text/html");
    });
    // An HTML page fails before anything is posted, and robots.txt does not name it.
    find<QLineEdit>("SubmitUrl")->setText(m_server.url(u"/page.html"_s).mid(7));
    run();
    EXPECT_EQ(row(u"IndexNow"_s)->text(1), u"Failed"_s);
    EXPECT_TRUE(row(u"IndexNow"_s)->toolTip(1).startsWith(u"The sitemap could not be read: "_s))
        << row(u"IndexNow"_s)->toolTip(1).toStdString();
    EXPECT_TRUE(find<QLabel>("RobotsLbl")->text().startsWith(u"robots.txt does not name this sitemap"_s));
    // A five-character key falls outside the 8-to-128 rule, so nothing is posted.
    key->setText(u"short"_s);
    run();
    EXPECT_TRUE(row(u"IndexNow"_s)->toolTip(1).contains(u"8 to 128"_s));
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(PingWindow, TheKeyIsKeptInOurSettingsAndANewKeySavesItsFile)
{
    auto* key = find<QLineEdit>("IndexNowKey");
    key->setFocus();
    key->setText(u"kept-key-1234"_s);
    QTest::keyClick(key, Qt::Key_Return); // editing finished
    EXPECT_EQ(ReadOwnSetting(u"Elvane"_s, u"IndexNowKey"_s), u"kept-key-1234"_s);
    // A fresh window reads the stored key back.
    EXPECT_EQ(TPing().findChild<QLineEdit*>(u"IndexNowKey"_s)->text(), u"kept-key-1234"_s);

    QTemporaryDir dir;
    QString saved;
    // The timer catches the file dialog that Generate opens, keeps the suggested file name, moves
    // it into the temporary folder and accepts.
    QTimer::singleShot(0, [&] {
        auto* dialog = m_window->findChild<QFileDialog*>(u"KeyFileDialog"_s);
        ASSERT_NE(dialog, nullptr);
        saved = dir.filePath(dialog->selectedFiles().value(0).section(u'/', -1));
        dialog->selectFile(saved);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(find<QPushButton>("GenerateKeyBtn"), Qt::LeftButton);
    const QString generated = key->text();
    EXPECT_EQ(generated.size(), 32);
    // The key file is named after the key with ".txt" added, and holds only the key.
    EXPECT_EQ(saved.section(u'/', -1), generated + u".txt"_s);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), generated.toUtf8());
    EXPECT_EQ(ReadOwnSetting(u"Elvane"_s, u"IndexNowKey"_s), generated);

    // A cancelled dialog changes nothing.
    QTimer::singleShot(0, [&] { m_window->findChild<QFileDialog*>(u"KeyFileDialog"_s)->reject(); });
    // Rejecting the dialog keeps the earlier key.
    QTest::mouseClick(find<QPushButton>("GenerateKeyBtn"), Qt::LeftButton);
    EXPECT_EQ(key->text(), generated);
}

TEST_F(PingWindow, BothCataloguesHoldEveryKey)
{
    for (const QString language : { u"English"_s, u"Romanian"_s }) {
        // Each key the window asks its catalogue for must have a non-empty value in the Ping
        // section of both languages.
        const IniFile catalogue(GetProgramFolder() + u"language/"_s + language + u"/language.vlml"_s);
        for (const QString& key : m_window->CatalogueKeys())
            EXPECT_FALSE(catalogue.ReadString(u"Ping"_s, key).isEmpty())
                << language.toStdString() << " " << key.toStdString();
    }
}

TEST_F(PingWindow, AnIndexOfSitemapsThatNeverAnswerKeepsToItsBudgetAndCancelStopsIt)
{
    // The index lists a good sitemap, then five that never answer.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // A hanging sitemap answers after 400 × 50 ms = 20 s, or sooner once release is set.
    auto& s = m_server.server();
    s.Get(R"(/hang/(\d+)\.xml)", [release](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 400 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content("<urlset/>", "application/xml");
    });
    s.Get("/index.xml", [this](const httplib::Request&, httplib::Response& res) {
        std::string index = "<sitemapindex><sitemap><loc>" + site("/sitemap.xml") + "</loc></sitemap>";
        for (int i = 1; i <= 5; ++i)
            index += "<sitemap><loc>" + site("/hang/") + std::to_string(i) + ".xml</loc></sitemap>";
        res.set_content(index + "</sitemapindex>", "application/xml");
    });
    // Release is set on every exit from the test so that held server threads finish.
    const auto cleanup = qScopeGuard([release] { *release = true; });
    find<QLineEdit>("SubmitUrl")->setText(m_server.url(u"/index.xml"_s).mid(7));
    find<QLineEdit>("IndexNowKey")->setText(u"abcdef-0123456789"_s);
    toggle(u"IndexNow"_s);

    // A budget of 2 s with 1 s for each listed sitemap: what was read by
    // then is sent, and the status says how much that was.
    m_window->SetSitemapReadLimits(2, 1);
    // The 8 s bound stays far below the 20 s a hang would take.
    QElapsedTimer clock;
    clock.start();
    run();
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(row(u"IndexNow"_s)->text(1), u"Ok"_s);
    const QString hint = row(u"IndexNow"_s)->toolTip(1);
    EXPECT_TRUE(hint.startsWith(u"3 addresses sent. 2 sitemaps read, "_s)) << qPrintable(hint);
    EXPECT_TRUE(hint.endsWith(u"The sitemaps were read for 2 s; the rest were left."_s)) << qPrintable(hint);
    EXPECT_EQ(takeRequests().size(), 1u);

    // Cancel during a longer read: Close stays off meanwhile, nothing is sent.
    m_window->SetSitemapReadLimits(60, 2);
    bool closeEnabled = true;
    bool cancelShown = false;
    QTimer::singleShot(700, [&] {
        closeEnabled = find<QPushButton>("CloseBtn")->isEnabled();
        cancelShown = find<QPushButton>("CancelBtn")->isVisible();
        test::SaveShot(m_window.get(), u"elvane_cancel"_s);
        QTest::mouseClick(find<QPushButton>("CancelBtn"), Qt::LeftButton);
    });
    clock.restart();
    run();
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(cancelShown);
    // A cancelled read posts nothing and says in the tooltip how many sitemaps it read.
    EXPECT_EQ(row(u"IndexNow"_s)->text(1), u"Failed"_s);
    EXPECT_TRUE(row(u"IndexNow"_s)->toolTip(1).startsWith(u"Cancelled after 2 sitemaps were read"_s))
        << qPrintable(row(u"IndexNow"_s)->toolTip(1));
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_FALSE(find<QPushButton>("CancelBtn")->isVisible());
    EXPECT_TRUE(find<QPushButton>("CloseBtn")->isEnabled());
}

// close() during a run returns false and requests no launcher; the Close button afterwards hides
// the window and sets LauncherRequested.
TEST_F(PingWindow, ClosingAsksForTheLauncherButNotDuringARun)
{
    auto gate = std::make_shared<test::Gate>();
    m_server.server().Post(
        "/slow/webmaster/ping.aspx", [gate](const httplib::Request&, httplib::Response& res) {
            gate->Pass();
            res.status = 200;
        });
    OverrideEndpoint(u"PingBing"_s, m_server.url(u"/slow"_s));
    toggle(u"Bing"_s);
    bool closedDuringRun = true;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return gate->Arrived(); }, 10000));
        closedDuringRun = m_window->close();
        gate->Open();
    });
    run();
    EXPECT_FALSE(closedDuringRun);
    EXPECT_FALSE(m_window->LauncherRequested());
    QTest::mouseClick(find<QPushButton>("CloseBtn"), Qt::LeftButton);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_window->LauncherRequested());
}

} // namespace
