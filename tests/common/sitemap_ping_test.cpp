// Tests of the sitemap ping requests against a local server.
#include <mutex>

#include <gtest/gtest.h>

#include "common/endpoints.h"
#include "common/http_client.h"
#include "common/sitemap_ping.h"
#include "support/raw_server.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

TEST(PingRequestUrl, EachEngineAppendsTheAddressAsTyped)
{
    OverrideEndpoint(u"PingGoogle"_s, u"http://g.test"_s);
    OverrideEndpoint(u"PingBing"_s, u"http://b.test/"_s);
    OverrideEndpoint(u"PingYahoo"_s, u"http://y.test"_s);
    OverrideEndpoint(u"PingAsk"_s, u"http://a.test"_s);
    OverrideEndpoint(u"PingMoreover"_s, u"http://m.test"_s);
    const struct
    {
        const char* engine;
        const char* address;
        const char* url;
    } cases[] = {
        { "Google", "www.example.com/sitemap.xml",
            "http://g.test/webmasters/sitemaps/ping?sitemap=http://www.example.com/sitemap.xml&dq=" },
        { "Bing", "www.example.com/sitemap.xml",
            "http://b.test/webmaster/ping.aspx?siteMap=http://www.example.com/sitemap.xml" },
        { "Yahoo", "x.org/s.xml",
            "http://y.test/SiteExplorerService/V1/updateNotification?appid=ZoridAdir&url=http://x.org/"
            "s.xml" },
        { "Ask", "x.org/s.xml", "http://a.test/ping?sitemap=http://x.org/s.xml" },
        { "Moreover", "x.org/s.xml", "http://m.test/ping?u=http://x.org/s.xml" },
        // Typed as is: a scheme doubles, blanks and marks are not encoded here.
        { "Bing", "http://x.org/a b.xml?x=%1&y=1",
            "http://b.test/webmaster/ping.aspx?siteMap=http://http://x.org/a b.xml?x=%1&y=1" },
    };
    for (const auto& c : cases) {
        const PingEngine* engine = FindPingEngine(QString::fromUtf8(c.engine));
        ASSERT_NE(engine, nullptr) << c.engine;
        EXPECT_EQ(PingRequestUrl(*engine, QString::fromUtf8(c.address)), QString::fromUtf8(c.url));
    }
    EXPECT_EQ(FindPingEngine(u"bing"_s), nullptr); // captions match exactly
    EXPECT_EQ(FindPingEngine(u"IndexNow"_s), nullptr);

    OverrideEndpoint(u"YahooAppId"_s, u"OtherId"_s);
    EXPECT_TRUE(
        PingRequestUrl(*FindPingEngine(u"Yahoo"_s), u"x"_s).contains(u"appid=OtherId&url=http://x"_s));
    ClearEndpointOverrides();
}

struct Seen
{
    std::mutex mutex;
    std::vector<httplib::Request> requests;
    void add(const httplib::Request& r)
    {
        std::lock_guard lock(mutex);
        requests.push_back(r);
    }
};

class SendPingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& s = m_server.server();
        auto answer = [this](int status) {
            return [this, status](const httplib::Request& req, httplib::Response& res) {
                m_seen.add(req);
                res.status = status;
                if (status == 302)
                    res.set_header("Location", "/ok");
                else if (status != 204)
                    res.set_content("answer", "text/html");
            };
        };
        s.Post("/ok", answer(200));
        s.Get("/ok", answer(200));
        s.Post("/accepted", answer(202));
        s.Post("/empty", answer(204));
        s.Post("/moved", answer(302));
        s.Post("/missing", answer(404));
        s.Post("/broken", answer(500));
        s.Post("/cookie", [this](const httplib::Request& req, httplib::Response& res) {
            m_seen.add(req);
            res.set_header("Set-Cookie", "visit=1; Path=/");
            res.set_content("answer", "text/html");
        });
        m_server.start();
    }

    test::TestServer m_server;
    Seen m_seen;
};

TEST_F(SendPingTest, PostsAnEmptyHttp10FormWithTheFixedHeaders)
{
    HttpClient client;
    PreparePingClient(client);
    const PingResult result
        = SendPing(client, m_server.url(u"/ok?siteMap=http://www.example.com/sitemap.xml"_s));
    EXPECT_EQ(result.outcome, PingOutcome::Success);
    ASSERT_EQ(m_seen.requests.size(), 1u);
    const httplib::Request& r = m_seen.requests.front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.path, "/ok");
    EXPECT_EQ(r.get_param_value("siteMap"), "http://www.example.com/sitemap.xml");
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.get_header_value("Accept"), "text/html, */*");
    EXPECT_EQ(r.get_header_value("User-Agent"), "Mozilla/3.0 (compatible; Velmora)");
    EXPECT_EQ(r.get_header_value("Connection"), "keep-alive");
    EXPECT_EQ(r.get_header_value("Content-Length"), "0");
    EXPECT_FALSE(r.has_header("Expect"));
}

TEST_F(SendPingTest, StatusDecidesTheOutcome)
{
    test::RawServer garbage("this is not HTTP at all\r\n\r\n");
    test::RawServer silent({});
    const struct
    {
        QString url;
        PingOutcome outcome;
        const char* reason;
    } cases[] = {
        { m_server.url(u"/ok"_s), PingOutcome::Success, "" },
        { m_server.url(u"/accepted"_s), PingOutcome::NoStatus, "HTTP 202" },
        { m_server.url(u"/empty"_s), PingOutcome::NoStatus, "HTTP 204" },
        { m_server.url(u"/moved"_s), PingOutcome::Failure, "HTTP 302" },
        { m_server.url(u"/missing"_s), PingOutcome::Failure, "HTTP 404" },
        { m_server.url(u"/broken"_s), PingOutcome::Failure, "HTTP 500" },
        { u"http://127.0.0.1:%1/ping"_s.arg(test::ClosedPort()), PingOutcome::Failure, "" },
        { garbage.url(u"/ping"_s), PingOutcome::Failure, "" },
        { silent.url(u"/ping"_s), PingOutcome::Failure, "" },
    };
    HttpClient client;
    PreparePingClient(client);
    client.setTimeout(1);
    for (const auto& c : cases) {
        const PingResult result = SendPing(client, c.url);
        EXPECT_EQ(result.outcome, c.outcome) << c.url.toStdString();
        if (*c.reason)
            EXPECT_EQ(result.reason, QString::fromUtf8(c.reason)) << c.url.toStdString();
        else if (c.outcome == PingOutcome::Failure)
            EXPECT_FALSE(result.reason.isEmpty()) << c.url.toStdString();
    }
    // The redirect was not followed.
    std::lock_guard lock(m_seen.mutex);
    for (const auto& r : m_seen.requests)
        EXPECT_NE(r.method, "GET");
}

TEST_F(SendPingTest, CookiesComeBackWithinOneClientAndNoProxyIsUsed)
{
    // A proxy in the environment that would swallow every request.
    const QByteArray oldProxy = qgetenv("http_proxy");
    qputenv("http_proxy", u"http://127.0.0.1:%1"_s.arg(test::ClosedPort()).toUtf8());
    HttpClient client;
    PreparePingClient(client);
    EXPECT_EQ(SendPing(client, m_server.url(u"/cookie"_s)).outcome, PingOutcome::Success);
    EXPECT_EQ(SendPing(client, m_server.url(u"/ok"_s)).outcome, PingOutcome::Success);
    HttpClient fresh;
    PreparePingClient(fresh);
    EXPECT_EQ(SendPing(fresh, m_server.url(u"/ok"_s)).outcome, PingOutcome::Success);
    if (oldProxy.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", oldProxy);

    ASSERT_EQ(m_seen.requests.size(), 3u);
    EXPECT_EQ(m_seen.requests[1].get_header_value("Cookie"), "visit=1");
    EXPECT_FALSE(m_seen.requests[2].has_header("Cookie"));
}

} // namespace
