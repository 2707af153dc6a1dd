// Tests of the provider choice, the user's endpoints.ini and the Open PageRank lookup against a local server.
#include <cstdio>
#include <map>
#include <mutex>

#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/endpoints.h"
#include "common/page_rank.h"
#include "common/page_rank_provider.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// A distinctive value, so that searching logs and standard error for it cannot match by accident.
const QString kKey = u"k3y-S3CRET-4711"_s;

// Owner read and write under both of Qt's names. Masking permissions with the complement of this
// set leaves only group and other bits.
QFileDevice::Permissions OwnerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

// Everything written to standard error while it lives.
class StderrCapture final
{
public:
    // Flushing first sends earlier buffered output to the real stderr. dup keeps the original
    // descriptor 2, and dup2 points descriptor 2 at the temporary file.
    StderrCapture()
    {
        m_file.open();
        fflush(stderr);
        m_saved = dup(2);
        dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { release(); }
    // Restores descriptor 2 at most once, because m_saved is set to -1 so the destructor's call
    // skips the restore. Returns everything captured so far and may be called again.
    QByteArray release()
    {
        if (m_saved >= 0) {
            fflush(stderr);
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
        }
        // Reads through a separate handle opened by name, from the start of the file.
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return read.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

TEST(UserEndpoints, OverrideTheProgramFolderKeyByKeyAndStayOwnerOnly)
{
    test::TempDataFolder data;
    const QString host = QLatin1String(endpoint::OpenPageRankHost);
    const QString provider = QLatin1String(endpoint::PageRankProvider);
    // With no user file, the host has its shipped value and the provider defaults to Toolbar.
    EXPECT_EQ(Endpoint(host), u"https://openpagerank.com"_s);
    EXPECT_EQ(ReadPageRankSettings().provider, RankProvider::Toolbar);

    // A file the user made readable by everyone is narrowed before the key goes in.
    data.write(u"endpoints.ini"_s, "[Endpoints]\r\nPageRankProvider=OpenPageRank\r\n");
    // Group and other read bits are added so the later check can show they were removed.
    QFile::setPermissions(UserEndpointsFile(), OwnerOnly() | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    EXPECT_EQ(ReadPageRankSettings().provider, RankProvider::OpenPageRank);
    // A user file that sets only the provider leaves every other key to the program folder.
    EXPECT_EQ(Endpoint(host), u"https://openpagerank.com"_s); // not in the user's file

    // The spaces around the key are there to show that the value read back is trimmed.
    WritePageRankSettings({ RankProvider::OpenPageRank, u" "_s + kKey + u" "_s });
    // Once the owner bits are masked out, nothing may be left.
    EXPECT_EQ(QFile::permissions(UserEndpointsFile()) & ~OwnerOnly(), QFileDevice::Permissions());
    EXPECT_EQ(ReadPageRankSettings().apiKey, kKey);
    // The key is stored as UTF-8 text in the user's endpoints.ini.
    EXPECT_TRUE(data.read(u"endpoints.ini"_s).contains(kKey.toUtf8()));

    // A file the first write creates is owner-only from the start.
    QFile::remove(UserEndpointsFile());
    // This write starts with no user file, so it creates one.
    WriteUserEndpoint(provider, u"toolbar"_s);
    EXPECT_EQ(QFile::permissions(UserEndpointsFile()) & ~OwnerOnly(), QFileDevice::Permissions());
    EXPECT_EQ(ReadPageRankSettings().provider, RankProvider::Toolbar);

    // An unknown provider name falls back to the written one.
    WriteUserEndpoint(provider, u"pagerank.example"_s);
    EXPECT_EQ(ReadPageRankSettings().provider, RankProvider::Toolbar);
}

TEST(OpenPageRankAnswer, ReadsTheDomainsEntry)
{
    const struct
    {
        long status;
        const char* body;
        std::optional<int> rank;
        const char* error; // part of the message when there is no rank
    } cases[] = {
        { 200,
            R"({"status_code":200,"response":[{"status_code":200,"error":"","page_rank_integer":6,)"
            R"("page_rank_decimal":5.83,"rank":"1234","domain":"example.com"}]})",
            6, "" },
        { 200,
            R"({"response":[{"domain":"other.org","page_rank_integer":1},)"
            R"({"domain":"EXAMPLE.com","page_rank_integer":"10"}]})",
            10, "" },
        { 200, R"({"response":[{"domain":"www.example.com","page_rank_integer":0}]})", 0, "" },
        { 200,
            R"({"status_code":200,"response":[{"status_code":404,"error":"Domain not found",)"
            R"("page_rank_integer":0,"domain":"example.com"}]})",
            std::nullopt, "no rank for example.com (status 404): Domain not found" },
        { 401, R"({"status_code":401,"error":"Unauthorized"})", std::nullopt,
            "refused the API key (status 401)" },
        { 401, "<html>nope</html>", std::nullopt, "refused the API key (status 401)" },
        { 500, "", std::nullopt, "status 500" },
        { 200, R"({"status_code":429,"error":"Too many requests","response":[]})", std::nullopt,
            "status 429: Too many requests" },
        { 200, "<html>Error</html>", std::nullopt, "not valid JSON" },
        { 200, R"({"response":[{"domain":"example.com","page_rank_integer":6})", std::nullopt,
            "not valid JSON" },
        { 200, "[1,2]", std::nullopt, "not a JSON object" },
        { 200, R"({"response":{"domain":"example.com"}})", std::nullopt, "no \"response\" list" },
        { 200, R"({"response":[]})", std::nullopt, "no entry for example.com" },
        { 200,
            R"({"response":[{"domain":"a.org","page_rank_integer":1},{"domain":"b.org","page_rank_integer":2}]})",
            std::nullopt, "no entry for example.com" },
        { 200, R"({"response":[{"domain":"example.com"}]})", std::nullopt, "no page_rank_integer" },
        { 200, R"({"response":[{"domain":"example.com","page_rank_integer":11}]})", std::nullopt,
            "no page_rank_integer" },
        { 200, R"({"response":[{"domain":"example.com","page_rank_integer":5.5}]})", std::nullopt,
            "no page_rank_integer" },
        { 200, R"({"response":[{"domain":"example.com","page_rank_integer":"high"}]})", std::nullopt,
            "no page_rank_integer" },
    };
    // Each outcome must carry either a rank or an error, never both and never neither.
    for (const auto& c : cases) {
        const RankOutcome outcome = ParseOpenPageRankAnswer(c.status, c.body, u"example.com"_s);
        EXPECT_EQ(outcome.rank, c.rank) << c.body;
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.error)))
            << c.body << " -> " << qPrintable(outcome.error);
        EXPECT_EQ(outcome.rank.has_value(), outcome.error.isEmpty()) << c.body;
    }
}

TEST(OpenPageRankAnswer, DomainOfAnAddress)
{
    const struct
    {
        const char* address;
        const char* domain;
    } cases[] = {
        { "www.example.com", "www.example.com" },
        { "http://WWW.Example.com:8080/dir/page.html?x=1", "www.example.com" },
        { "https://sub.example.co.uk/", "sub.example.co.uk" },
        { "  example.org/path  ", "example.org" },
        { "http://b\xC3\xBC"
          "cher.de/",
            "xn--bcher-kva.de" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankDomain(QString::fromUtf8(c.address)), QLatin1String(c.domain)) << c.address;
}

namespace {

class OpenPageRankServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& s = m_server.server();
        // Serves a page that answers with the status named in its path, which is used as the site
        // being probed.
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("site", "text/plain");
        });
        // The fake API counts requests per domain, keeps the last API-OPR header, and answers with
        // m_status and m_body. Handlers run on server threads, so the mutex guards every shared
        // field.
        s.Get("/api/v1.0/getPageRank", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            const std::string domain = req.get_param_value("domains[]");
            ++m_requests[domain];
            m_headerKey = req.get_header_value("API-OPR");
            res.status = m_status;
            std::string body = m_body;
            // Every DOMAIN in the body is replaced with the domain that was asked for, so the
            // entry always names it.
            for (std::string::size_type at; (at = body.find("DOMAIN")) != std::string::npos;)
                body.replace(at, 6, domain);
            res.set_content(body, "application/json");
        });
        m_server.start();
        // The cache is cleared before settings are written, so no rank from an earlier test is
        // reused.
        ClearRankCache();
        // Points the Open PageRank host at the local server through the user's endpoints.ini.
        WriteUserEndpoint(QLatin1String(endpoint::OpenPageRankHost), m_server.url(QString()));
        WritePageRankSettings({ RankProvider::OpenPageRank, kKey });
    }
    void TearDown() override
    {
        ClearRankCache();
        m_server.stop();
    }
    void answer(int status, const std::string& body)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = body;
    }
    int requests(const std::string& domain)
    {
        std::lock_guard lock(m_mutex);
        return m_requests[domain];
    }
    QString site(const char* host = "127.0.0.1") const
    {
        return u"http://%1:%2/status/200"_s.arg(QLatin1String(host)).arg(m_server.port());
    }

    test::TempDataFolder m_data;
    test::TestServer m_server;
    std::mutex m_mutex;
    std::map<std::string, int> m_requests;
    std::string m_headerKey;
    int m_status = 200;
    std::string m_body = R"({"status_code":200,"response":[{"status_code":200,"error":"",)"
                         R"("page_rank_integer":6,"page_rank_decimal":5.9,"rank":"77","domain":"DOMAIN"}]})";
};

} // namespace

TEST_F(OpenPageRankServerTest, AnswersThroughTheService)
{
    const struct
    {
        int status;
        std::string body;
        std::optional<int> rank;
        const char* error;
    } cases[] = {
        { 200, m_body, 6, "" },
        { 200,
            R"({"status_code":200,"response":[{"status_code":404,"error":"Domain not found","domain":"DOMAIN"}]})",
            std::nullopt, "no rank for 127.0.0.1 (status 404): Domain not found" },
        { 401, R"({"status_code":401,"error":"Unauthorized"})", std::nullopt,
            "refused the API key (status 401)" },
        { 200, "<!DOCTYPE html><title>Maintenance</title>", std::nullopt, "not valid JSON" },
    };
    // Clearing the cache for each case makes every lookup reach the server, which is why four
    // requests are expected at the end.
    for (const auto& c : cases) {
        ClearRankCache();
        answer(c.status, c.body);
        // LookupRankWith returns the error text along with the rank, unlike LookupRank.
        const RankOutcome outcome = LookupRankWith(RankProvider::OpenPageRank, site());
        EXPECT_EQ(outcome.rank, c.rank) << c.body;
        EXPECT_TRUE(outcome.error.contains(QLatin1String(c.error))) << qPrintable(outcome.error);
    }
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_headerKey, kKey.toStdString());
    EXPECT_EQ(m_requests["127.0.0.1"], 4);
}

TEST_F(OpenPageRankServerTest, ProbesFirstAndAsksEachHostOncePerRun)
{
    // The probe of the site itself answers 403, so the API is never asked and the count stays 0.
    EXPECT_EQ(LookupRank(m_server.url(u"/status/403"_s)), std::nullopt);
    EXPECT_EQ(requests("127.0.0.1"), 0);

    EXPECT_EQ(LookupRank(site()), std::optional<int>(6));
    // A rank of 6 is shown as "6/10".
    EXPECT_EQ(LiveRankText(*LookupRank(site())), u"6/10"_s);
    answer(200, R"({"response":[{"domain":"DOMAIN","page_rank_integer":2}]})");
    // Another page on the same host still gives the cached 6 despite the new answer of 2, and the
    // request count stays at 1.
    EXPECT_EQ(LookupRank(m_server.url(u"/status/401"_s)), std::optional<int>(6)); // same host, other page
    EXPECT_EQ(requests("127.0.0.1"), 1);
    // localhost is a new host, so the new answer of 2 is fetched.
    EXPECT_EQ(LookupRank(site("localhost")), std::optional<int>(2));
    EXPECT_EQ(requests("localhost"), 1);

    // New settings forget what was cached.
    WritePageRankSettings({ RankProvider::OpenPageRank, kKey });
    EXPECT_EQ(LookupRank(site()), std::optional<int>(2));
    // The rank of 2 now comes from a second request for 127.0.0.1.
    EXPECT_EQ(requests("127.0.0.1"), 2);

    // Without a key nothing is sent.
    WritePageRankSettings({ RankProvider::OpenPageRank, QString() });
    const RankOutcome outcome = LookupRankWith(RankProvider::OpenPageRank, site());
    EXPECT_TRUE(outcome.error.contains(u"No Open PageRank API key"_s)) << qPrintable(outcome.error);
    // The count is still 2, so the missing key stopped the request before anything was sent.
    EXPECT_EQ(requests("127.0.0.1"), 2);
}

TEST_F(OpenPageRankServerTest, TheKeyStaysOutOfLogsAndMessages)
{
    // A careless service that echoes the key back in its error text.
    answer(401, R"({"status_code":401,"error":"Invalid API key )" + kKey.toStdString() + R"("})");
    // Capture starts before both lookups, so anything they print to stderr is caught.
    StderrCapture capture;
    EXPECT_EQ(LookupRank(site()), std::nullopt);
    answer(200, "{\"response\":[{\"domain\":\"DOMAIN\",\"error\":\"" + kKey.toStdString() + "\"}]}");
    EXPECT_EQ(LookupRank(site("localhost")), std::nullopt);
    const QByteArray err = capture.release();
    const QByteArray log = m_data.read(u"velmora.log"_s);

    // The messages must still name the status and the host, so leaving the key out does not hide
    // what went wrong.
    EXPECT_TRUE(log.contains("status 401")) << log.constData();
    EXPECT_TRUE(log.contains("localhost")) << log.constData();
    EXPECT_TRUE(err.contains("status 401")) << err.constData();
    for (const QByteArray& text : { log, err })
        EXPECT_FALSE(text.contains(kKey.toUtf8())) << text.constData();
}

TEST_F(OpenPageRankServerTest, VlmLooksUpWithTheChosenProvider)
{
    // Runs the vlm program from the program folder with this process's XDG_DATA_HOME, so that it
    // reads the same data folder. Returns the exit code and standard output, and fills err with
    // standard error when asked.
    const auto vlm = [&](const QStringList& args, QByteArray* err = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, qEnvironmentVariable("XDG_DATA_HOME"));
        p.setProcessEnvironment(env);
        p.start(GetProgramFolder() + u"vlm"_s, args);
        p.waitForFinished(30000);
        if (err)
            *err = p.readAllStandardError();
        return std::make_pair(p.exitCode(), p.readAllStandardOutput());
    };
    // The saved provider is Toolbar, so --provider alone must select Open PageRank. The key still
    // comes from the saved settings.
    WritePageRankSettings({ RankProvider::Toolbar, kKey });
    EXPECT_EQ(vlm({ u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"openpagerank"_s, site() }),
        std::make_pair(0, QByteArray("6\n")));
    EXPECT_EQ(requests("127.0.0.1"), 1);

    answer(401, R"({"error":"bad key )" + kKey.toStdString() + R"("})");
    QByteArray err;
    // A lookup the service refuses exits with 1. Its stderr names the status but not the key.
    EXPECT_EQ(vlm({ u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"openpagerank"_s, site() }, &err).first, 1);
    EXPECT_TRUE(err.contains("status 401")) << err.constData();
    EXPECT_FALSE(err.contains(kKey.toUtf8())) << err.constData();
    // An unknown provider name exits with 2.
    EXPECT_EQ(vlm({ u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"nosuch"_s, site() }).first, 2);
}
