// Tests of the HTTP client against a local server.
#include <atomic>
#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/http_client.h"
#include "support/test_server.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// Builds a deterministic byte pattern that changes with position, so a chunk that is lost,
// repeated or out of place shows up when the whole file is compared.
QByteArray Payload(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// Sends `data` in `chunks` pieces with a pause before each, announcing the
// full length up front.
void ServeSlowly(httplib::Response& res, QByteArray data, int chunks, std::chrono::milliseconds pause)
{
    // The full length is announced before the first piece is sent, so the client can report totals
    // and percentages.
    const size_t total = size_t(data.size());
    res.set_content_provider(total, "application/octet-stream",
        [data, chunks, pause, total](size_t offset, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(pause);
            // The piece size is ceil(total / chunks), cut to what is left: 320 KiB in 5 chunks
            // gives 64 KiB per call, and 200 KiB in 20 chunks gives 10 KiB.
            const size_t piece = std::min(total - offset, (total + size_t(chunks) - 1) / size_t(chunks));
            // A failed write returns false, which ends the transfer as soon as the client has
            // gone.
            return sink.write(data.constData() + offset, piece);
        });
}

// Each test gets its own server with the same routes; m_release and m_sent are shared with the
// handlers, which run on the server's threads.
class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& s = m_server.server();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Velmora", "yes");
            res.set_content("hello", "text/plain");
        });
        // A relative redirect to /ok; it is followed or returned, depending on setFollowRedirects.
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        s.Get("/set-cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "flavour=oat; Path=/");
            res.set_content("set", "text/plain");
        });
        // Echoes what the server received as name=value lines, which Field() reads back one by
        // one.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            const std::string text = "method=" + req.method + "\nversion=" + req.version + "\nagent="
                + req.get_header_value("User-Agent") + "\ncookie=" + req.get_header_value("Cookie")
                + "\ntype=" + req.get_header_value("Content-Type") + "\ntarget=" + req.target
                + "\nbody=" + req.body;
            res.set_content(text, "text/plain");
        };
        s.Get("/echo", echo);
        s.Post("/echo", echo);
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // The 400 ms delay is far longer than the 50 ms timer in EventLoopRunsWhileWaiting.
            std::this_thread::sleep_for(400ms);
            res.set_content("slow", "text/plain");
        });
        s.Get("/files/data.bin", [](const httplib::Request&, httplib::Response& res) {
            // Five 64 KiB pieces sent 20 ms apart, so progress is reported more than once.
            ServeSlowly(res, Payload(320 * 1024), 5, 20ms);
        });
        s.Get("/files/slow.bin", [](const httplib::Request&, httplib::Response& res) {
            // Twenty 10 KiB pieces sent 50 ms apart, about one second in all, which leaves time to
            // cancel after the first progress report.
            ServeSlowly(res, Payload(200 * 1024), 20, 50ms);
        });
        // Announces 100000 bytes but sends only one; it then holds the connection for up to 200 ×
        // 50 ms = 10 s, or until the test releases it or the client disconnects, and then fails
        // the transfer.
        s.Get("/files/stall.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                100000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset == 0)
                        return sink.write("x", 1);
                    for (int i = 0; i < 200 && !m_release && sink.is_writable(); ++i)
                        std::this_thread::sleep_for(50ms);
                    return false;
                });
        });
        // An answer of `size` bytes, made while it is sent; m_sent counts what left.
        s.Get(R"(/sized/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The size comes from the captured digits, for example /sized/1048577 asks for 1 MiB +
            // 1 byte.
            const size_t total = std::stoull(req.matches[1]);
            res.set_content_provider(total, "application/octet-stream",
                [this, total](size_t offset, size_t, httplib::DataSink& sink) {
                    // One shared 64 KiB block is sent repeatedly, so even a 2 GiB answer needs no
                    // memory of its own size.
                    static const std::string block(64 * 1024, 'b');
                    const size_t piece = std::min(block.size(), total - offset);
                    if (!sink.write(block.data(), piece))
                        return false;
                    // m_sent only counts pieces that were written; the tests use it to check that
                    // a transfer stopped early.
                    m_sent += piece;
                    return true;
                });
        });
        // Redirects to itself forever, so only a limit on redirects can end it.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        s.Get("/to-file",
            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer for up to 40 × 50 ms = 2 s, which is longer than the client's
            // timeout of 1, unless TearDown releases it first.
            for (int i = 0; i < 40 && !m_release; ++i)
                std::this_thread::sleep_for(50ms);
            res.set_content("late", "text/plain");
        });
        s.Get("/status-404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            // A 404 with a 5 MiB body, so a status request must return its status without reading
            // all of the body.
            res.set_content(std::string(5 << 20, 'n'), "text/plain");
        });
        s.Get("/files/missing.bin", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        m_server.start();
    }
    void TearDown() override
    {
        // m_release is set before stop(), so handlers waiting in their sleep loops return and
        // stop() does not wait for them.
        m_release = true;
        m_server.stop();
    }

    QString url(const char* path) const { return m_server.url(QLatin1String(path)); }

    // Returns "<missing>" when the line is absent, which is distinct from an empty value: an echo
    // with no Cookie header still sends "cookie=", which reads back as "".
    static QString Field(const HttpResponse& r, const QString& name)
    {
        for (const QString& line : QString::fromUtf8(r.body).split(u'\n'))
            if (line.startsWith(name + u'='))
                return line.mid(name.size() + 1);
        return QStringLiteral("<missing>");
    }

    test::TestServer m_server;
    // Atomic, because the handlers read it on server threads while TearDown sets it.
    std::atomic<bool> m_release { false };
    // Atomic, because the server thread adds to it while the test resets it and reads it.
    std::atomic<qint64> m_sent { 0 };
};

} // namespace

TEST_F(HttpClientTest, GetReturnsStatusHeadersBodyAndSendsAgent)
{
    HttpClient client;
    client.setUserAgent(QStringLiteral("Velmora-Test/1.0"));
    const HttpResponse ok = client.get(url("/ok"));
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, QByteArray("hello"));
    // The lower-case name must still find X-Velmora, so header lookup ignores case.
    EXPECT_EQ(ok.header("x-velmora"), QByteArray("yes"));

    const HttpResponse echo = client.get(url("/echo"));
    EXPECT_EQ(Field(echo, QStringLiteral("agent")), QStringLiteral("Velmora-Test/1.0"));
    EXPECT_EQ(Field(echo, QStringLiteral("version")), QStringLiteral("HTTP/1.1"));

    // Typed addresses: no scheme, blanks and letters outside ASCII.
    EXPECT_EQ(client.get(QStringLiteral("127.0.0.1:%1/ok").arg(m_server.port())).body, QByteArray("hello"));
    const HttpResponse typed = client.get(url("/echo") + QStringLiteral("?q=a b\u00E4&x=%41"));
    // The space becomes %20 and ä becomes its UTF-8 bytes %C3%A4, while the existing %41 is kept
    // as it is and not encoded a second time.
    EXPECT_EQ(Field(typed, QStringLiteral("target")), QStringLiteral("/echo?q=a%20b%C3%A4&x=%41"));
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType)
{
    HttpClient client;
    const HttpResponse r = client.post(url("/echo"), "a=1&b=two+words");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Field(r, QStringLiteral("method")), QStringLiteral("POST"));
    EXPECT_EQ(Field(r, QStringLiteral("body")), QStringLiteral("a=1&b=two+words"));
    // With no type given, post() sends the body as form-urlencoded.
    EXPECT_EQ(Field(r, QStringLiteral("type")), QStringLiteral("application/x-www-form-urlencoded"));

    const HttpResponse json = client.post(url("/echo"), "{}", "application/json");
    EXPECT_EQ(Field(json, QStringLiteral("type")), QStringLiteral("application/json"));
}

TEST_F(HttpClientTest, RedirectsFollowedOrReturnedAsAnswered)
{
    HttpClient client;
    const HttpResponse followed = client.get(url("/redirect"));
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, QByteArray("hello"));
    EXPECT_EQ(followed.finalUrl, url("/ok"));
    EXPECT_EQ(followed.header("X-Velmora"), QByteArray("yes")); // the last answer's headers only

    // With following turned off, the 302 itself is the answer: ok is true and it carries its
    // Location, but not the headers of /ok.
    client.setFollowRedirects(false);
    const HttpResponse stopped = client.get(url("/redirect"));
    ASSERT_TRUE(stopped.ok);
    EXPECT_EQ(stopped.status, 302);
    EXPECT_TRUE(stopped.header("Location").endsWith("/ok"));
    EXPECT_TRUE(stopped.header("X-Velmora").isEmpty());
}

TEST_F(HttpClientTest, CookiesKeptPerClient)
{
    HttpClient first;
    ASSERT_EQ(first.get(url("/set-cookie")).status, 200);
    EXPECT_EQ(Field(first.get(url("/echo")), QStringLiteral("cookie")), QStringLiteral("flavour=oat"));
    // The cookie is sent on POST requests as well as on GET requests.
    EXPECT_EQ(Field(first.post(url("/echo"), "x"), QStringLiteral("cookie")), QStringLiteral("flavour=oat"));

    HttpClient second;
    // A second client starts with no cookies, because each client keeps its own cookies.
    EXPECT_EQ(Field(second.get(url("/echo")), QStringLiteral("cookie")), QString());
}

TEST_F(HttpClientTest, Http10WhenAsked)
{
    HttpClient client;
    client.setHttp10(true);
    const HttpResponse r = client.get(url("/echo"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Field(r, QStringLiteral("version")), QStringLiteral("HTTP/1.0"));
}

TEST_F(HttpClientTest, TransportFailuresAreReportedNotThrown)
{
    HttpClient client;
    // Nothing is expected to accept on this port; the failure must come back as ok=false with a
    // message, not as an exception.
    const HttpResponse closed = client.get(QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort()));
    EXPECT_FALSE(closed.ok);
    EXPECT_FALSE(closed.error.isEmpty());

    // Only the web's own schemes, even when asked directly.
    const HttpResponse file = client.get(QStringLiteral("file:///etc/hostname"));
    // Asked directly for a file URL, the client returns no body at all.
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.isEmpty());
}

TEST_F(HttpClientTest, TimeoutEndsARequestNobodyAnswers)
{
    // Accepts connections in the kernel's backlog and never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The address is zeroed, so the port is 0 and the kernel picks a free one; getsockname then
    // reads back which port it chose.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections into the backlog of 4, but nothing ever accepts them or
    // reads from them, so the request only ends through the timeout.
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);

    HttpClient client;
    client.setTimeout(1);
    const HttpResponse r = client.get(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));
    ::close(fd);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("timed out"), Qt::CaseInsensitive)) << r.error.toStdString();
}

TEST_F(HttpClientTest, EventLoopRunsWhileWaiting)
{
    bool fired = false;
    // The timer can only fire if the client keeps processing Qt events during the 400 ms wait for
    // /slow.
    QTimer::singleShot(50, [&] { fired = true; });
    HttpClient client;
    const HttpResponse r = client.get(url("/slow"));
    EXPECT_EQ(r.body, QByteArray("slow"));
    EXPECT_TRUE(fired);
}

TEST(DownloadFileName, StaysInsideTheFolder)
{
    const struct
    {
        const char* url;
        const char* name;
    } cases[] = {
        { "http://h/dir/setup.exe", "setup.exe" },
        { "http://h/db/Arvent.csv?v=2#top", "Arvent.csv" },
        { "http://h/my%20file.zip", "my file.zip" },
        { "http://h/", "download" },
        { "http://h", "download" },
        { "http://h/a/..", "download" },
        { "http://h/a/..%2F..%2Fevil.sh", "evil.sh" },
        { "http://h/a/..%5C..%5Cevil.sh", "evil.sh" },
        { "http://h/a/%2E%2E", "download" },
        { "http://h/con%3Aout%0A", "con_out_" },
    };
    // Each expected name is the last path segment after percent-decoding, without the query or
    // fragment; an empty name or a dot-dot name becomes "download", encoded slashes and
    // backslashes are cut away, and a colon or newline becomes an underscore.
    for (const auto& c : cases)
        EXPECT_EQ(DownloadFileName(QLatin1String(c.url)), QLatin1String(c.name)) << c.url;
}

TEST_F(HttpClientTest, DownloadReportsProgressAndSavesTheFile)
{
    QTemporaryDir folder;
    HttpClient client;
    QList<DownloadProgress> seen;
    QString saved;
    // The callback returns true to let the download go on; saved receives the path of the finished
    // file.
    const HttpResponse r = client.download(
        url("/files/data.bin"), folder.path(),
        [&](const DownloadProgress& p) {
            seen.append(p);
            return true;
        },
        &saved);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(saved, folder.filePath(QStringLiteral("data.bin")));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == Payload(320 * 1024));
    // The body stays empty, because a download writes to disk and not to memory.
    EXPECT_TRUE(r.body.isEmpty());

    ASSERT_GE(seen.size(), 2);
    for (qsizetype i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].done, seen[i - 1].done);
    EXPECT_EQ(seen.last().percent, 100);
    EXPECT_EQ(seen.last().done, 320 * 1024);
    EXPECT_EQ(seen.last().total, 320 * 1024);
    EXPECT_GT(seen.last().bytesPerSecond, 0);
    // Exactly one file, counting hidden ones, so no partial or temporary file is left next to the
    // result.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // An explicit name is cut to its last segment too.
    client.download(url("/files/data.bin"), folder.path(), {}, &saved, QStringLiteral("../../other.bin"));
    EXPECT_EQ(saved, folder.filePath(QStringLiteral("other.bin")));
}

TEST_F(HttpClientTest, FailedDownloadsLeaveNothingBehind)
{
    QTemporaryDir folder;
    const auto files
        = [&] { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    HttpClient client;
    // saved is preset to a stale value, to prove that a failed download clears it.
    QString saved = QStringLiteral("stale");

    int calls = 0;
    const HttpResponse cancelled = client.download(
        url("/files/slow.bin"), folder.path(),
        [&](const DownloadProgress& p) {
            ++calls;
            // Agrees only while nothing has arrived, so the first report that has bytes cancels
            // the download.
            return p.done == 0;
        },
        &saved);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.error, QStringLiteral("Cancelled"));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();

    const HttpResponse missing = client.download(url("/files/missing.bin"), folder.path(), {}, &saved);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(files().isEmpty());

    // stall.bin sends a single byte and then stays silent, so the client is expected to give up
    // because of this speed limit, well before the server's 10 s.
    client.setLowSpeedLimit(1024, 1);
    const HttpResponse stalled = client.download(url("/files/stall.bin"), folder.path(), {}, &saved);
    EXPECT_FALSE(stalled.ok);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(files().isEmpty());

    const HttpResponse nowhere
        = client.download(url("/files/data.bin"), folder.filePath(QStringLiteral("no/such")), {}, &saved);
    EXPECT_FALSE(nowhere.ok);
    EXPECT_TRUE(nowhere.error.startsWith(QStringLiteral("Unable to write to ")))
        << nowhere.error.toStdString();
}

TEST_F(HttpClientTest, BodiesInMemoryHaveALimit)
{
    constexpr qint64 kMB = 1024 * 1024;
    struct Case
    {
        const char* what;
        // A limit of 0 leaves the client's default, which the cases set at exactly 1 MiB: kMB fits
        // and kMB + 1 does not.
        qint64 limit; // 0: the client's default
        qint64 size;
        bool fits;
    };
    const Case cases[] = {
        { "small answer under the default", 0, kMB, true },
        { "small answer over the default", 0, kMB + 1, false },
        { "a big answer, endless as far as the client cares", 0, qint64(2) << 30, false },
        { "sitemap at its limit", HttpClient::kSitemapLimit, HttpClient::kSitemapLimit, true },
        { "sitemap over its limit", HttpClient::kSitemapLimit, HttpClient::kSitemapLimit + 1, false },
    };
    for (const Case& c : cases) {
        // A new client for each case, so a limit set by one case does not carry over to the next.
        HttpClient client;
        if (c.limit)
            client.setMaxBodySize(c.limit);
        m_sent = 0;
        const HttpResponse r = client.get(url("/sized/") + QString::number(c.size));
        EXPECT_EQ(r.ok, c.fits) << c.what << ": " << r.error.toStdString();
        if (c.fits) {
            EXPECT_EQ(r.body.size(), c.size) << c.what;
            continue;
        }
        EXPECT_EQ(r.failure, HttpFailure::TooLarge) << c.what;
        const qint64 limit = c.limit ? c.limit : HttpClient::kSmallAnswerLimit;
        // The limit is shown in whole MB using integer division, for example kSmallAnswerLimit /
        // kMB.
        EXPECT_EQ(r.error, QStringLiteral("The answer is larger than %1 MB").arg(limit / kMB)) << c.what;
        EXPECT_EQ(DescribeFailure(r), QStringLiteral("the answer is larger than %1 MB").arg(limit / kMB))
            << c.what;
        EXPECT_TRUE(r.body.isEmpty() || r.body.size() <= limit) << c.what;
        // The server may run ahead of the client, but at most by 32 MiB: with a 2 GiB answer and a
        // 1 MiB limit, fewer than 33 MiB may leave the server.
        EXPECT_LT(m_sent, limit + 32 * kMB) << c.what << ": the transfer went on";
    }
}

TEST_F(HttpClientTest, StatusRequestsStopOnceTheStatusIsKnown)
{
    HttpClient client;
    m_sent = 0;
    const HttpResponse big = client.getStatus(url("/sized/") + QString::number(qint64(2) << 30));
    ASSERT_TRUE(big.ok) << big.error.toStdString();
    EXPECT_EQ(big.status, 200);
    EXPECT_TRUE(big.body.isEmpty());
    // The 2 GiB answer must be dropped once the status is known; fewer than 32 MiB may have been
    // sent by then.
    EXPECT_LT(m_sent, 32 * 1024 * 1024) << "the body was read";

    // After redirects, the status is the final answer's, headers included.
    const HttpResponse moved = client.getStatus(url("/redirect"));
    EXPECT_TRUE(moved.ok);
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.header("X-Velmora"), QByteArray("yes"));
    const HttpResponse missing = client.getStatus(url("/status-404"));
    // A 404 still counts as ok for a status request: ok means an answer arrived, and status says
    // what it was.
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    client.setFollowRedirects(false);
    EXPECT_EQ(client.getStatus(url("/redirect")).status, 302);
}

namespace {

// An HTTPS server whose certificate nobody signed.
class SelfSignedServer final
{
public:
    explicit SelfSignedServer(const QString& folder)
    {
        const QString cert = folder + QStringLiteral("/cert.pem");
        const QString key = folder + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), key,
                QStringLiteral("-out"), cert });
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        // The server loads the certificate and key from the PEM files just written.
        m_server = std::make_unique<httplib::SSLServer>(
            cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
        m_server->Get("/",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("tls", "text/plain"); });
        // Binds to any free port on loopback, so the port is known before the listening thread
        // starts.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Waits up to 500 × 5 ms = 2.5 s for the server to be running, before any request is made.
        for (int i = 0; i < 500 && !m_server->is_running(); ++i)
            std::this_thread::sleep_for(5ms);
    }
    ~SelfSignedServer()
    {
        // The thread can only be joined if the server was started; stop() ends listen_after_bind
        // so that join() can return.
        if (m_thread.joinable()) {
            m_server->stop();
            m_thread.join();
        }
    }
    int port() const { return m_port; }

private:
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace

TEST_F(HttpClientTest, EachKindOfFailureIsToldApart)
{
    QTemporaryDir dir;
    SelfSignedServer tls(dir.path());
    ASSERT_GT(tls.port(), 0) << "no openssl to make a certificate";

    struct Case
    {
        const char* what;
        QString address;
        HttpFailure failure;
        const char* words; // start of DescribeFailure
    };
    const Case cases[] = {
        { "time-out", url("/hang"), HttpFailure::TimedOut, "timed out" },
        { "redirect loop", url("/loop"), HttpFailure::TooManyRedirects, "redirect loop" },
        { "redirect to ftp", url("/to-ftp"), HttpFailure::BlockedScheme, "blocked scheme" },
        { "redirect to a local file", url("/to-file"), HttpFailure::BlockedScheme, "blocked scheme" },
        { "ftp asked directly", QStringLiteral("ftp://127.0.0.1/"), HttpFailure::BlockedScheme,
            "blocked scheme" },
        { "self-signed certificate", QStringLiteral("https://127.0.0.1:%1/").arg(tls.port()),
            HttpFailure::Certificate, "certificate error" },
        { "nobody listening", QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort()),
            HttpFailure::Connection, "no connection" },
    };
    for (const Case& c : cases) {
        HttpClient client;
        // A timeout of 1 is shorter than the 2 s that /hang holds its answer, so the first case
        // ends as TimedOut.
        client.setTimeout(1);
        // get() and getStatus() must both classify each failure in the same way.
        for (const HttpResponse& r : { client.get(c.address), client.getStatus(c.address) }) {
            EXPECT_FALSE(r.ok) << c.what;
            EXPECT_EQ(r.failure, c.failure) << c.what << ": " << r.error.toStdString();
            EXPECT_TRUE(DescribeFailure(r).startsWith(QLatin1String(c.words)))
                << c.what << ": " << DescribeFailure(r).toStdString();
        }
    }
}
