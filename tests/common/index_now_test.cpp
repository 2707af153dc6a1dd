// Tests of IndexNow keys and submissions, sitemap reading and the robots.txt check.
#include <mutex>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "common/http_client.h"
#include "common/index_now.h"
#include "common/sitemap_reader.h"
#include "support/raw_server.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

QByteArray UrlSet(const QStringList& locations)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9" xmlns:image="http://www.google.com/schemas/sitemap-image/1.1">
)";
    for (const QString& l : locations)
        xml += "<url><loc> " + l.toUtf8() + " </loc><lastmod>2024-01-01</lastmod></url>\n";
    return xml + "</urlset>\n";
}

QByteArray Index(const QStringList& locations)
{
    QByteArray xml = "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const QString& l : locations)
        xml += "<sitemap><loc>" + l.toUtf8() + "</loc></sitemap>";
    return xml + "</sitemapindex>";
}

TEST(IndexNowKey, RuleAndGeneratedKeys)
{
    // The cases pin the key rule: 8 to 128 characters of ASCII letters, digits and hyphens.
    // "abcd123" fails at 7 characters and 129 letters fail on length, while an underscore, a
    // blank, non-ASCII letters, dots with slashes and the empty key each fail on their characters.
    const struct
    {
        QString key;
        bool valid;
    } cases[] = {
        { u"abcd-123"_s, true },
        { u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"_s, true },
        { QString(128, u'a'), true },
        { u"abcd123"_s, false },
        { QString(129, u'a'), false },
        { u"abcd_1234"_s, false },
        { u"abcd 1234"_s, false },
        { u"abcdäöü12"_s, false },
        { u"../../etc/x"_s, false },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidIndexNowKey(c.key), c.valid) << c.key.toStdString();

    // A generated key must pass the same rule and be 32 characters long, and two calls must give
    // different keys, so the generator cannot return a fixed value.
    const QString a = GenerateIndexNowKey();
    EXPECT_TRUE(IsValidIndexNowKey(a));
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, GenerateIndexNowKey());
}

TEST(IndexNowBody, HoldsTheFourFields)
{
    // The key file sits at the root of the sitemap's origin: scheme, host and the explicit port
    // 8443 are kept, and the /maps/ path and the ?x=1 query are dropped, leaving the origin
    // followed by /k3y-abcdef.txt.
    const QString location
        = IndexNowKeyLocation(QUrl(u"https://www.example.com:8443/maps/sitemap.xml?x=1"_s), u"k3y-abcdef"_s);
    EXPECT_EQ(location, u"https://www.example.com:8443/k3y-abcdef.txt"_s);
    // The body is parsed back as JSON rather than compared as text, so field order and escaping do
    // not matter; the second URL holds quotes to show they survive the round trip.
    const QJsonObject body
        = QJsonDocument::fromJson(IndexNowBody(u"www.example.com"_s, u"k3y-abcdef"_s, location,
                                      { u"https://www.example.com/a"_s, u"https://www.example.com/\"b\""_s }))
              .object();
    EXPECT_EQ(body.value(u"host"_s).toString(), u"www.example.com"_s);
    EXPECT_EQ(body.value(u"key"_s).toString(), u"k3y-abcdef"_s);
    EXPECT_EQ(body.value(u"keyLocation"_s).toString(), location);
    EXPECT_EQ(body.value(u"urlList"_s).toArray().size(), 2);
    EXPECT_EQ(body.value(u"urlList"_s).toArray().at(1).toString(), u"https://www.example.com/\"b\""_s);
}

TEST(SitemapAddress, KeepsATypedSchemeAndRefusesHostlessText)
{
    // A typed address without a scheme gets http and loses its surrounding blanks. An upper-case
    // scheme comes back lower case, and a blank in the path is kept. A blank in the host, or empty
    // text, yields an empty QUrl.
    EXPECT_EQ(
        SitemapAddress(u"www.example.com/sitemap.xml"_s), QUrl(u"http://www.example.com/sitemap.xml"_s));
    EXPECT_EQ(SitemapAddress(u"  http://www.example.com/sitemap.xml "_s),
        QUrl(u"http://www.example.com/sitemap.xml"_s));
    EXPECT_EQ(SitemapAddress(u"HTTPS://www.example.com/s.xml"_s).scheme(), u"https"_s);
    EXPECT_EQ(SitemapAddress(u"www.example.com/site map.xml"_s).path(), u"/site map.xml"_s);
    EXPECT_TRUE(SitemapAddress(u"www.exa mple.com/sitemap.xml"_s).isEmpty());
    EXPECT_TRUE(SitemapAddress(u""_s).isEmpty());
}

TEST(ParseSitemap, KindsAndRefusals)
{
    // Both locations come back in document order and without the blanks UrlSet puts around them.
    const SitemapDocument set = ParseSitemap(UrlSet({ u"http://h/a"_s, u"http://h/b"_s }));
    EXPECT_EQ(set.kind, SitemapDocument::Kind::UrlSet);
    EXPECT_EQ(set.locations, QStringList({ u"http://h/a"_s, u"http://h/b"_s }));

    // Without the namespace, and with an image entry whose <image:loc> is no page.
    const SitemapDocument plain = ParseSitemap("<urlset><url><loc>http://h/a</loc><image:image "
                                               "xmlns:image=\"x\"><image:loc>http://h/i.png</image:loc>"
                                               "</image:image></url><url><loc></loc></url></urlset>");
    // Only a <loc> directly inside <url> counts: the image's location is skipped, the empty <loc>
    // of the second entry adds nothing, and the missing namespace still leaves the kind UrlSet.
    EXPECT_EQ(plain.kind, SitemapDocument::Kind::UrlSet);
    EXPECT_EQ(plain.locations, QStringList({ u"http://h/a"_s }));

    const SitemapDocument index = ParseSitemap(Index({ u"http://h/1.xml"_s }));
    EXPECT_EQ(index.kind, SitemapDocument::Kind::Index);
    EXPECT_EQ(index.locations, QStringList({ u"http://h/1.xml"_s }));

    // Each refused input must give the Invalid kind with an error text and no locations: empty
    // bytes, robots.txt text, an HTML page, a urlset that lacks its closing tag, and binary bytes.
    const QByteArray refused[] = {
        "",
        "User-agent: *\nDisallow:\n",
        "<html><body><p>Not found</p></body></html>",
        "<urlset><url><loc>http://h/a</loc></url>", // cut short
        "\x89PNG\r\n\x1a\n\0\0\0",
    };
    for (const QByteArray& bytes : refused) {
        const SitemapDocument doc = ParseSitemap(bytes);
        EXPECT_EQ(doc.kind, SitemapDocument::Kind::Invalid) << bytes.constData();
        EXPECT_FALSE(doc.error.isEmpty());
        EXPECT_TRUE(doc.locations.isEmpty());
    }
}

TEST(RobotsSitemapLines, FieldNameInAnyCaseCommentsAndMarks)
{
    // The text starts with a UTF-8 mark and mixes CR LF and LF ends. The field name matches in any
    // case and with blanks before the colon, and a trailing # comment is cut off. A commented-out
    // line and an empty value add nothing, and "Disallow: /sitemap: no" is not taken since its
    // field is Disallow.
    const QByteArray robots
        = "\xEF\xBB\xBFSitemap: http://h/one.xml\r\nUser-agent: *\r\nDisallow: /sitemap: no\r\n"
          "  SITEMAP :  http://h/two.xml # main\n# Sitemap: http://h/hidden.xml\nsitemap:\n";
    EXPECT_EQ(RobotsSitemapLines(robots), QStringList({ u"http://h/one.xml"_s, u"http://h/two.xml"_s }));

    // SameSitemap ignores the scheme, the case of the host and an explicit default port 80, but
    // keeps the case of the path, a non-default port and the exact host name, so a www host and
    // the bare host differ.
    EXPECT_TRUE(SameSitemap(
        QUrl(u"http://WWW.Example.com:80/sitemap.xml"_s), QUrl(u"https://www.example.com/sitemap.xml"_s)));
    EXPECT_FALSE(SameSitemap(
        QUrl(u"http://www.example.com/Sitemap.xml"_s), QUrl(u"http://www.example.com/sitemap.xml"_s)));
    EXPECT_FALSE(SameSitemap(
        QUrl(u"http://www.example.com:8080/sitemap.xml"_s), QUrl(u"http://www.example.com/sitemap.xml"_s)));
    EXPECT_FALSE(SameSitemap(
        QUrl(u"http://example.com/sitemap.xml"_s), QUrl(u"http://www.example.com/sitemap.xml"_s)));
}

// A site with a sitemap index and an IndexNow endpoint on one local server.
class IndexNowSite : public ::testing::Test
{
protected:
    // The index lists one.xml twice, a sitemap on another host, and gone.xml, which has no route
    // and so answers 404. one.xml mixes own-host pages with another host's page and a mailto
    // address, and two.xml repeats /about; the submission test depends on this mix.
    void SetUp() override
    {
        auto& s = m_server.server();
        s.Get("/sitemap_index.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(Index({ site(u"/one.xml"_s), site(u"/two.xml"_s), site(u"/one.xml"_s),
                                      u"http://elsewhere.test/three.xml"_s, site(u"/gone.xml"_s) })
                                .toStdString(),
                "application/xml");
        });
        s.Get("/one.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                UrlSet({ site(u"/"_s), site(u"/about"_s), u"http://elsewhere.test/x"_s, u"mailto:a@b"_s })
                    .toStdString(),
                "application/xml");
        });
        s.Get("/two.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(UrlSet({ site(u"/about"_s), site(u"/contact"_s) }).toStdString(), "text/xml");
        });
        // 100000 page URLs, far more than one submission may carry.
        s.Get("/big.xml", [this](const httplib::Request&, httplib::Response& res) {
            QStringList many;
            for (int i = 0; i < 100000; ++i)
                many.append(site(u"/page/%1"_s.arg(i)));
            res.set_content(UrlSet(many).toStdString(), "application/xml");
        });
        // Past the sitemap protocol's 50 MB: well-formed, but never read whole.
        s.Get("/huge.xml", [](const httplib::Request&, httplib::Response& res) {
            // Each entry is 240 bytes: 27 before the 200 letters and 13 after. So entries =
            // 53477376 / 240 = 222822, about 53.5 MB in all.
            const std::string entry
                = "<url><loc>http://127.0.0.1/" + std::string(200, 'p') + "</loc></url>\n";
            const size_t entries = (51u << 20) / entry.size();
            // The provider is called repeatedly, and sent, kept in the mutable lambda, counts
            // entries across calls. The opening tag goes out only on the first call. Each call
            // writes at most 1000 entries (240000 bytes), so the body streams instead of being
            // built whole; about 223 calls finish it.
            res.set_content_provider("application/xml",
                [entry, entries, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                    if (sent == 0 && !sink.write("<urlset>\n", 9))
                        return false;
                    for (int i = 0; i < 1000 && sent < entries; ++i, ++sent)
                        if (!sink.write(entry.data(), entry.size()))
                            return false; // the client hung up
                    // The closing tag and done() come only after the last entry, so a reader that
                    // stops early never sees the end of the document.
                    if (sent == entries) {
                        sink.write("</urlset>\n", 10);
                        sink.done();
                    }
                    return true;
                });
        });
        s.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>Welcome</body></html>", "text/html");
        });
        s.Get("/robots.txt", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "User-agent: *\nSitemap: " + site(u"/sitemap_index.xml"_s).toStdString(), "text/plain");
        });
        // The handler runs on the server's thread, so each request is recorded under m_mutex. It
        // answers with whatever m_status holds at that moment, which the tests change between
        // submissions.
        s.Post("/indexnow", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            m_posts.push_back(req);
            res.status = m_status;
        });
        m_server.start();
        // m_fetch is the client that reads sitemaps and m_post the one that sends the submission,
        // matching the two client arguments of SubmitSitemap.
        PrepareFetchClient(m_fetch);
        PrepareIndexNowClient(m_post);
    }

    QString site(const QString& path) const { return m_server.url(path); }
    QString typed(const QString& path) const { return m_server.url(path).mid(7); } // after "http://"
    // Posts to the local /indexnow route with a 16-character key that passes the key rule.
    IndexNowResult submit(const QString& path, const QString& key = u"0123456789abcdef"_s)
    {
        return SubmitSitemap(m_fetch, m_post, site(u"/indexnow"_s), typed(path), key);
    }

    test::TestServer m_server;
    HttpClient m_fetch;
    HttpClient m_post;
    std::mutex m_mutex;
    // Every request the /indexnow route received, in arrival order.
    std::vector<httplib::Request> m_posts;
    // Status the /indexnow route answers with; 202 by default, so plain submissions succeed.
    int m_status = 202;
};

TEST_F(IndexNowSite, PostsTheSitemapsAddressesOfItsHostAsJson)
{
    // Only three URLs are expected, in order of first appearance. The repeated one.xml, the
    // repeated /about, the other host's sitemap and page, the mailto address and the 404 of
    // gone.xml leave no trace, and the submission still succeeds.
    const IndexNowResult result = submit(u"/sitemap_index.xml"_s);
    EXPECT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.sent, 3);
    EXPECT_FALSE(result.truncated);
    ASSERT_EQ(m_posts.size(), 1u);
    // The post must carry JSON with an explicit UTF-8 charset.
    EXPECT_EQ(m_posts[0].get_header_value("Content-Type"), "application/json; charset=utf-8");
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(m_posts[0].body)).object();
    // host is the bare host without the port, while keyLocation keeps the port of the server.
    EXPECT_EQ(body.value(u"host"_s).toString(), u"127.0.0.1"_s);
    EXPECT_EQ(body.value(u"key"_s).toString(), u"0123456789abcdef"_s);
    EXPECT_EQ(body.value(u"keyLocation"_s).toString(), site(u"/0123456789abcdef.txt"_s));
    QStringList urls;
    for (const QJsonValue& v : body.value(u"urlList"_s).toArray())
        urls.append(v.toString());
    EXPECT_EQ(urls, QStringList({ site(u"/"_s), site(u"/about"_s), site(u"/contact"_s) }));
}

TEST_F(IndexNowSite, AnswersAndBadInput)
{
    const struct
    {
        int status;
        IndexNowProblem problem;
    } answers[] = {
        { 200, IndexNowProblem::None },
        { 202, IndexNowProblem::None },
        { 400, IndexNowProblem::BadRequest },
        { 403, IndexNowProblem::KeyNotValid },
        { 422, IndexNowProblem::Unprocessable },
        { 429, IndexNowProblem::TooManyRequests },
        { 500, IndexNowProblem::OtherStatus },
        { 301, IndexNowProblem::OtherStatus },
    };
    // Each status the endpoint may answer maps to one problem. 200 and 202 are both success, and
    // any status not listed, a redirect included, falls into OtherStatus.
    for (const auto& a : answers) {
        m_status = a.status;
        EXPECT_EQ(submit(u"/two.xml"_s).problem, a.problem) << a.status;
    }
    // Counted here so the refusals below can be shown to post nothing.
    const size_t posted = m_posts.size();

    const struct
    {
        QString typed;
        QString key;
        IndexNowProblem problem;
        // Left empty, the detail matches any text, because contains() of an empty string is true.
        QString detail = {}; // a part of the detail, when it matters
    } refused[] = {
        { typed(u"/two.xml"_s), u"short"_s, IndexNowProblem::InvalidKey },
        { u"www.exa mple.com/sitemap.xml"_s, u"0123456789abcdef"_s, IndexNowProblem::InvalidAddress },
        { typed(u"/page.html"_s), u"0123456789abcdef"_s, IndexNowProblem::SitemapUnreadable },
        { typed(u"/robots.txt"_s), u"0123456789abcdef"_s, IndexNowProblem::SitemapUnreadable },
        { typed(u"/nothing.xml"_s), u"0123456789abcdef"_s, IndexNowProblem::SitemapUnreadable,
            u"HTTP 404"_s },
        { typed(u"/huge.xml"_s), u"0123456789abcdef"_s, IndexNowProblem::SitemapUnreadable, u"50 MB"_s },
        { u"127.0.0.1:%1/sitemap.xml"_s.arg(test::ClosedPort()), u"0123456789abcdef"_s,
            IndexNowProblem::SitemapUnreadable },
    };
    // Each refusal happens before any post: a short key, a host with a blank, an HTML page,
    // robots.txt text, a route with no handler (404), the stream past 50 MB, and a closed port.
    for (const auto& r : refused) {
        const IndexNowResult result = SubmitSitemap(m_fetch, m_post, site(u"/indexnow"_s), r.typed, r.key);
        EXPECT_EQ(result.problem, r.problem) << r.typed.toStdString();
        EXPECT_FALSE(IndexNowProblemText(result.problem, result.detail).isEmpty());
        EXPECT_TRUE(result.detail.contains(r.detail)) << result.detail.toStdString();
    }
    EXPECT_EQ(m_posts.size(), posted); // nothing was posted for bad input

    // An endpoint that never answers ends with the client's time-out.
    test::RawServer silent({});
    HttpClient quick;
    PrepareIndexNowClient(quick);
    quick.setTimeout(1);
    // The sitemap still comes from the working server, so only the post can fail; the result must
    // be NoAnswer, and its text must include the client's detail.
    const IndexNowResult late = SubmitSitemap(
        m_fetch, quick, silent.url(u"/indexnow"_s), typed(u"/two.xml"_s), u"0123456789abcdef"_s);
    EXPECT_EQ(late.problem, IndexNowProblem::NoAnswer);
    EXPECT_TRUE(IndexNowProblemText(late.problem, late.detail).contains(late.detail));
}

TEST_F(IndexNowSite, AHugeSitemapIsCutToOneSubmission)
{
    // big.xml's 100000 URLs go out in a single post of kIndexNowUrlLimit URLs, and truncated
    // records the cut.
    const IndexNowResult result = submit(u"/big.xml"_s);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.sent, kIndexNowUrlLimit);
    const QJsonArray urls = QJsonDocument::fromJson(QByteArray::fromStdString(m_posts.at(0).body))
                                .object()
                                .value(u"urlList"_s)
                                .toArray();
    EXPECT_EQ(urls.size(), kIndexNowUrlLimit);
    // The last URL kept is /page/9999, so the first entries in document order are kept; with pages
    // numbered from 0, this holds only while the limit is 10000.
    EXPECT_EQ(urls.last().toString(), site(u"/page/9999"_s));
}

TEST_F(IndexNowSite, RobotsCheck)
{
    // A separate client and a bare server with no routes, so that server's robots.txt answers 404.
    HttpClient client;
    PrepareFetchClient(client);
    test::TestServer bare; // no robots.txt at all
    bare.start();
    // Listed: robots.txt names the index. NotListed: robots.txt exists but names another sitemap.
    // Missing: there is no robots.txt. Failed: nothing listens on the port.
    const struct
    {
        QUrl sitemap;
        RobotsCheck::State state;
    } cases[] = {
        { QUrl(site(u"/sitemap_index.xml"_s)), RobotsCheck::State::Listed },
        { QUrl(site(u"/two.xml"_s)), RobotsCheck::State::NotListed },
        { QUrl(bare.url(u"/sitemap.xml"_s)), RobotsCheck::State::Missing },
        { QUrl(u"http://127.0.0.1:%1/sitemap.xml"_s.arg(test::ClosedPort())), RobotsCheck::State::Failed },
    };
    for (const auto& c : cases) {
        const RobotsCheck check = CheckRobotsSitemap(client, c.sitemap);
        EXPECT_EQ(check.state, c.state) << c.sitemap.toString().toStdString();
        // Even when the check fails, the robots.txt address it tried is reported.
        EXPECT_TRUE(check.robotsUrl.endsWith(u"/robots.txt"_s));
    }
}

} // namespace
