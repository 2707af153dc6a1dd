// Tests of the page-rank checksum, address, query and answer, and of the probe.
#include <atomic>
#include <mutex>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "common/endpoints.h"
#include "common/page_rank.h"
#include "support/test_server.h"

using namespace velmora;

namespace {

// lookup2 as its author published it (switch with fall-through), kept apart
// from the code under test so both can be compared.
uint32_t ReferenceLookup2(const unsigned char* k, uint32_t length, uint32_t initval)
{
#define MIX(a, b, c)                                                                                         \
    {                                                                                                        \
        a -= b;                                                                                              \
        a -= c;                                                                                              \
        a ^= (c >> 13);                                                                                      \
        b -= c;                                                                                              \
        b -= a;                                                                                              \
        b ^= (a << 8);                                                                                       \
        c -= a;                                                                                              \
        c -= b;                                                                                              \
        c ^= (b >> 13);                                                                                      \
        a -= b;                                                                                              \
        a -= c;                                                                                              \
        a ^= (c >> 12);                                                                                      \
        b -= c;                                                                                              \
        b -= a;                                                                                              \
        b ^= (a << 16);                                                                                      \
        c -= a;                                                                                              \
        c -= b;                                                                                              \
        c ^= (b >> 5);                                                                                       \
        a -= b;                                                                                              \
        a -= c;                                                                                              \
        a ^= (c >> 3);                                                                                       \
        b -= c;                                                                                              \
        b -= a;                                                                                              \
        b ^= (a << 10);                                                                                      \
        c -= a;                                                                                              \
        c -= b;                                                                                              \
        c ^= (b >> 15);                                                                                      \
    }
    uint32_t a = 0x9e3779b9, b = 0x9e3779b9, c = initval, len = length;
    while (len >= 12) {
        a += k[0] + (uint32_t(k[1]) << 8) + (uint32_t(k[2]) << 16) + (uint32_t(k[3]) << 24);
        b += k[4] + (uint32_t(k[5]) << 8) + (uint32_t(k[6]) << 16) + (uint32_t(k[7]) << 24);
        c += k[8] + (uint32_t(k[9]) << 8) + (uint32_t(k[10]) << 16) + (uint32_t(k[11]) << 24);
        MIX(a, b, c);
        k += 12;
        len -= 12;
    }
    c += length;
    switch (len) {
    case 11:
        c += uint32_t(k[10]) << 24;
        [[fallthrough]];
    case 10:
        c += uint32_t(k[9]) << 16;
        [[fallthrough]];
    case 9:
        c += uint32_t(k[8]) << 8;
        [[fallthrough]];
    case 8:
        b += uint32_t(k[7]) << 24;
        [[fallthrough]];
    case 7:
        b += uint32_t(k[6]) << 16;
        [[fallthrough]];
    case 6:
        b += uint32_t(k[5]) << 8;
        [[fallthrough]];
    case 5:
        b += k[4];
        [[fallthrough]];
    case 4:
        a += uint32_t(k[3]) << 24;
        [[fallthrough]];
    case 3:
        a += uint32_t(k[2]) << 16;
        [[fallthrough]];
    case 2:
        a += uint32_t(k[1]) << 8;
        [[fallthrough]];
    case 1:
        a += k[0];
    }
    MIX(a, b, c);
#undef MIX
    return c;
}

} // namespace

TEST(PageRankChecksum, KnownValueAndEveryTailLength)
{
    EXPECT_EQ(PageRankChecksum(QStringLiteral("abc")), QStringLiteral("62838008031"));

    const QByteArray text = "info:http://www.example.com/some/path.html?x=1";
    for (qsizetype n = 0; n <= text.size(); ++n) {
        const QByteArray part = text.left(n);
        const uint32_t expected = ReferenceLookup2(
            reinterpret_cast<const unsigned char*>(part.constData()), uint32_t(n), 0xE6359A60);
        EXPECT_EQ(PageRankChecksum(QString::fromLatin1(part)), u'6' + QString::number(expected)) << n;
    }
}

TEST(PageRankChecksum, TwelveCharactersMixTwiceWithoutTail)
{
    const QString text = QStringLiteral("abcdefghijkl");
    uint32_t a = 0x9E3779B9 + 0x64636261, b = 0x9E3779B9 + 0x68676665, c = 0xE6359A60 + 0x6C6B6A69;
    MixTriple(a, b, c);
    c += 12;
    MixTriple(a, b, c);
    EXPECT_EQ(PageRankChecksum(text), u'6' + QString::number(c));
}

TEST(PageRankChecksum, CharactersAbove255KeepTheirLowByte)
{
    EXPECT_EQ(PageRankChecksum(QStringLiteral("\u0141b\u2063")), PageRankChecksum(QStringLiteral("Abc")));
}

TEST(PageRankAddress, Normalisation)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        { "www.example.com", "http://www.example.com/" },
        { "http://www.example.com", "http://www.example.com/" },
        { "http://www.example.com/dir/page.html", "http://www.example.com/dir/page.html" },
        { "www.example.com/dir/", "http://www.example.com/dir/" },
        { "https://www.example.com", "http://https://www.example.com" },
        { "HTTP://www.example.com", "http://HTTP://www.example.com" },
        { "www.example.com/?u=http://x", "http://www.example.com/?u=x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeRankAddress(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(PageRankAddress, RequestUrlEncodesPathAndQueryOnly)
{
    OverrideEndpoint(QLatin1String(endpoint::PageRankHost), QStringLiteral("http://rank.test/"));
    const auto request = [](const QString& site) -> QString {
        const QString checksum = PageRankChecksum(QStringLiteral("info:") + NormalizeRankAddress(site));
        return QStringLiteral("http://rank.test/tbr?client=navclient-auto&features=Rank&ch=") + checksum
            + QStringLiteral("&q=info:");
    };
    const struct
    {
        const char* site;
        const char* q;
    } cases[] = {
        { "www.example.com", "http://www.example.com/" },
        { "http://sub.example.co.uk/dir/file.html", "http://sub.example.co.uk/dir/file.html" },
        { "example.com/a b/\xC3\xA4.html", "http://example.com/a%20b/%C3%A4.html" },
        { "example.com/p+q%20?x=1&y=a b#frag", "http://example.com/p%2Bq%2520?x%3D1%26y%3Da%20b%23frag" },
    };
    for (const auto& c : cases) {
        const QString site = QString::fromUtf8(c.site);
        EXPECT_EQ(PageRankRequestUrl(site), request(site) + QLatin1String(c.q)) << c.site;
    }
    ClearEndpointOverrides();
}

TEST(PageRankAnswer, Parsing)
{
    const struct
    {
        const char* answer;
        const char* rank; // nullptr: no rank
    } cases[] = {
        { "Rank_1:1:5\n", "5" }, { "rank_1:1:7\r\n", "7" }, { "RANK_1:1:0\n", "0" },
        { "Rank_1:1:10\n", "10" }, // not 1
        { "Rank_1:1:57\n", "5" }, { "Rank_1:1:Rank_1:1:4\n", "4" }, { "Rank_1:2:5\n", nullptr },
        { "Rank_1:1:x\n", nullptr }, { "Rank_1:1:3", nullptr }, // a lone character, not 30
        { "Rank_1:1:", nullptr }, { "", nullptr }, { "<html>Error</html>", nullptr },
        { "Rank_1:1:\xD9\xA3\n", nullptr }, // another script's digit
    };
    for (const auto& c : cases) {
        const std::optional<QString> rank = ParseRankAnswer(QString::fromUtf8(c.answer));
        if (c.rank)
            EXPECT_EQ(rank, std::optional<QString>(QLatin1String(c.rank))) << c.answer;
        else
            EXPECT_EQ(rank, std::nullopt) << c.answer;
    }
}

namespace {

class RankServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& s = m_server.server();
        s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            remember(req);
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/moved",
            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/status/200"); });
        s.Get("/moved-away",
            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/status/404"); });
        s.Get("/tbr", [this](const httplib::Request& req, httplib::Response& res) {
            remember(req);
            std::lock_guard lock(m_mutex);
            ++m_queries;
            m_query = QString::fromStdString(req.target);
            res.set_content(m_answer, "text/html; charset=ISO-8859-1");
        });
        m_server.start();
        OverrideEndpoint(QLatin1String(endpoint::PageRankHost), m_server.url(QString()));
    }
    void TearDown() override
    {
        ClearEndpointOverrides();
        m_server.stop();
    }
    void remember(const httplib::Request& req)
    {
        std::lock_guard lock(m_mutex);
        m_agent = QString::fromStdString(req.get_header_value("User-Agent"));
    }
    QString agent()
    {
        std::lock_guard lock(m_mutex);
        return m_agent;
    }
    QString url(const char* path) const { return m_server.url(QLatin1String(path)); }

    test::TestServer m_server;
    std::mutex m_mutex;
    QString m_agent;
    QString m_query;
    int m_queries = 0;
    std::string m_answer = "Rank_1:1:6\n";
};

} // namespace

TEST_F(RankServerTest, ProbeAcceptsOnly200And401)
{
    const struct
    {
        QString address;
        bool answers;
    } cases[] = {
        { url("/status/200"), true },
        { url("/status/401"), true },
        { url("/status/403"), false },
        { url("/status/404"), false },
        { url("/status/500"), false },
        { url("/moved"), true },
        { url("/moved-away"), false },
        { QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort()), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbeUrl(c.address), c.answers) << c.address.toStdString();
    ProbeUrl(url("/status/200"));
    EXPECT_EQ(agent(), QCoreApplication::applicationName());
}

TEST_F(RankServerTest, FetchSendsTheOldAgentAndDropsErrorAnswers)
{
    EXPECT_EQ(FetchUrl(url("/status/200")), QStringLiteral("body of 200"));
    EXPECT_EQ(agent(), QStringLiteral("Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)"));
    EXPECT_EQ(FetchUrl(url("/status/500")), QString());
    EXPECT_EQ(FetchUrl(url("/status/404")), QString());
    EXPECT_EQ(FetchUrl(QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort())), QString());
}

TEST_F(RankServerTest, LookupProbesQueriesAndParses)
{
    const QString site = url("/status/200");
    EXPECT_EQ(LookupRank(site), std::optional<int>(6));
    {
        std::lock_guard lock(m_mutex);
        const QString checksum = PageRankChecksum(QStringLiteral("info:") + site);
        EXPECT_EQ(m_query,
            QStringLiteral("/tbr?client=navclient-auto&features=Rank&ch=%1&q=info:%2").arg(checksum, site));
        EXPECT_EQ(m_agent, QStringLiteral("Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)"));
    }

    EXPECT_EQ(LookupRank(url("/status/403")), std::nullopt);
    EXPECT_EQ(m_queries, 1); // a site that does not answer is not looked up

    const struct
    {
        const char* answer;
        std::optional<int> rank;
    } answers[] = {
        { "Rank_1:1:10\n", 10 },
        { "Rank_1:1:5", std::nullopt },
        { "Rank_1:1:?\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& a : answers) {
        {
            std::lock_guard lock(m_mutex);
            m_answer = a.answer;
        }
        EXPECT_EQ(LookupRank(url("/status/401")), a.rank) << a.answer;
    }
}
