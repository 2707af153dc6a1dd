// Tests of vlm ping and vlm indexnow, run as a program against a local server.
#include <mutex>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "support/test_server.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// A copy of vlm in a folder of its own, whose endpoints.ini points at the server.
class VlmPing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each handler stores the whole request under the lock and answers with a fixed status:
        // 200 on Bing's path, 404 on Google's, and 202 for IndexNow.
        auto record = [this](int status) {
            return [this, status](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(req);
                res.status = status;
            };
        };
        m_server.server().Post("/webmaster/ping.aspx", record(200));
        m_server.server().Post("/webmasters/sitemaps/ping", record(404));
        m_server.server().Post("/indexnow", record(202));
        m_server.start();

        ASSERT_TRUE(QFile::copy(GetProgramFolder() + u"vlm"_s, m_dir.filePath(u"vlm"_s)));
        QFile ini(m_dir.filePath(u"endpoints.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // PingGoogle and PingBing share the server's base address; the engine-specific path is
        // added by vlm.
        ini.write(
            u"[Endpoints]\nPingGoogle=%1\nPingBing=%1\nIndexNow=%1/indexnow\n"_s.arg(m_server.url(u""_s))
                .toUtf8());
    }

    // This runs the copy in m_dir, so the endpoints.ini beside it is the one used.
    test::ProcessRun vlm(const QStringList& args) { return test::RunProcess(m_dir.filePath(u"vlm"_s), args); }

    test::TestServer m_server;
    QTemporaryDir m_dir;
    std::mutex m_mutex;
    std::vector<httplib::Request> m_requests;
};

TEST_F(VlmPing, OneLinePerEngineInListOrder)
{
    // The engines are given as "bing" then "Google", yet the output lists Google first. Each line
    // is tab-separated as name, result, status. Any failing engine makes the exit code 1.
    const test::ProcessRun r = vlm({ u"ping"_s, u"--engine"_s, u"bing"_s, u"--engine"_s, u"Google"_s,
        u"http://www.example.com/sitemap.xml"_s });
    EXPECT_EQ(r.code, 1); // Google answered 404
    EXPECT_EQ(r.out, u"Google\tfailed\tHTTP 404\nBing\tok\tHTTP 200\n"_s);
    ASSERT_EQ(m_requests.size(), 2u);
    // The second request is Bing's, and it carries the sitemap address unencoded in siteMap.
    EXPECT_EQ(m_requests[1].target, "/webmaster/ping.aspx?siteMap=http://www.example.com/sitemap.xml");

    // An address without a scheme is accepted.
    EXPECT_EQ(vlm({ u"ping"_s, u"--engine"_s, u"Bing"_s, u"www.example.com/sitemap.xml"_s }).code, 0);
    // Usage errors (2) are an unknown engine, no address, and two bare addresses.
    EXPECT_EQ(vlm({ u"ping"_s, u"--engine"_s, u"Altavista"_s, u"x"_s }).code, 2);
    EXPECT_EQ(vlm({ u"ping"_s }).code, 2);
    EXPECT_EQ(vlm({ u"ping"_s, u"a"_s, u"b"_s }).code, 2);
}

TEST_F(VlmPing, IndexNowPostsTheAddresses)
{
    const test::ProcessRun r = vlm({ u"indexnow"_s, u"--key"_s, u"abcdef-123456"_s, u"--host"_s,
        u"www.example.com"_s, u"https://www.example.com/a"_s, u"https://www.example.com/b"_s });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, u"IndexNow\tok\tHTTP 202\t2 addresses\n"_s);
    EXPECT_FALSE(r.out.contains(u"abcdef-123456"_s)); // the key is not printed
    ASSERT_EQ(m_requests.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(m_requests[0].body)).object();
    EXPECT_EQ(body.value(u"keyLocation"_s).toString(), u"https://www.example.com/abcdef-123456.txt"_s);
    EXPECT_EQ(body.value(u"urlList"_s).toArray().size(), 2);

    // A key containing a space and "!" is refused with 1. A missing --host is usage (2).
    EXPECT_EQ(vlm({ u"indexnow"_s, u"--key"_s, u"bad key!"_s, u"--host"_s, u"h"_s, u"http://h/"_s }).code, 1);
    EXPECT_EQ(vlm({ u"indexnow"_s, u"--key"_s, u"abcdef-123456"_s, u"http://h/"_s }).code, 2);
    // An empty or blank address is usage, so still only the first run's request has reached the
    // server.
    for (const QString& empty : { QString(), u"  "_s })
        EXPECT_EQ(vlm({ u"indexnow"_s, u"--key"_s, u"abcdef-123456"_s, u"--host"_s, u"h"_s, empty }).code, 2);
    EXPECT_EQ(m_requests.size(), 1u) << "nothing is posted for an empty address";
}

} // namespace
