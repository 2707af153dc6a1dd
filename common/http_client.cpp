// HTTP requests through libcurl, with time-outs and capped bodies.
#include "http_client.h"

#include <array>
#include <atomic>
#include <mutex>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include "background_job.h"

namespace velmora {

// Linear scan with a case-insensitive name comparison; the first match wins. A missing header and
// a header with an empty value both give an empty array.
QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

// Runs curl_global_init exactly once per process, whichever thread constructs the first
// HttpClient.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Cookies live in a share object so that every request of one client sees
// them, even when a second request starts while the first one waits.
class CookieShare final
{
public:
    // The callbacks receive this object as user data, so it must outlive every easy handle
    // attached to it; each Transfer holds a shared_ptr to it for that reason. Only cookie data is
    // shared.
    CookieShare()
    {
        m_share = curl_share_init();
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CookieShare::lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CookieShare::unlock);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    ~CookieShare() { curl_share_cleanup(m_share); }
    CookieShare(const CookieShare&) = delete;
    CookieShare& operator=(const CookieShare&) = delete;

    CURLSH* handle() const { return m_share; }

private:
    // There is one mutex per curl_lock_data kind, since the array is sized to CURL_LOCK_DATA_LAST.
    // A kind outside that range falls back to mutex 0.
    static std::mutex& mutexFor(void* self, curl_lock_data data)
    {
        auto* share = static_cast<CookieShare*>(self);
        const size_t index = size_t(data) < share->m_mutexes.size() ? size_t(data) : 0;
        return share->m_mutexes[index];
    }
    // The access mode is ignored, so shared access also locks exclusively.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        mutexFor(self, data).lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) { mutexFor(self, data).unlock(); }

    CURLSH* m_share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_mutexes;
};

// Each Transfer copies these. Times are in seconds, and a maxBody of zero or less means no cap,
// because writeBody checks limit > 0.
struct Settings
{
    QByteArray agent;
    bool followRedirects = true;
    bool http10 = false;
    long connectTimeout = 10;
    long timeout = 30;
    long lowSpeedBytes = 1024;
    long lowSpeedSeconds = 30;
    QList<QByteArray> headers; // "Name: value"
    bool useProxy = true;
    qint64 maxBody = HttpClient::kSmallAnswerLimit;
};

// Examples: 1048576 gives "1 MB", 1500000 gives "1500000 bytes", and 0 gives "0 bytes".
QString SizeText(qint64 bytes)
{
    constexpr qint64 kMB = 1024 * 1024;
    if (bytes >= kMB && bytes % kMB == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QByteArray EncodedUrl(const QString& url)
{
    // Sent as given, except that spaces, control and non-ASCII bytes after the
    // host are percent-encoded; curl itself handles a non-ASCII host name.
    const QByteArray bytes = url.trimmed().toUtf8();
    const qsizetype scheme = bytes.indexOf("://");
    // Without "://" the search for the path starts at index 0. Without any '/' after the host, the
    // URL is returned unchanged.
    const qsizetype pathStart = bytes.indexOf('/', scheme < 0 ? 0 : scheme + 3);
    if (pathStart < 0)
        return bytes;
    QByteArray encoded = bytes.left(pathStart);
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = pathStart; i < bytes.size(); ++i) {
        const auto ch = static_cast<unsigned char>(bytes[i]);
        // This covers space and control bytes, DEL, and every byte of a UTF-8 sequence: "é" (C3
        // A9) becomes "%C3%A9". An existing "%" is kept, so already encoded text is not encoded
        // twice. The query and fragment are encoded the same way.
        if (ch <= 0x20 || ch >= 0x7F) {
            encoded += '%';
            encoded += hex[ch >> 4];
            encoded += hex[ch & 0xF];
        } else {
            encoded += char(ch);
        }
    }
    return encoded;
}

// One transfer. The worker thread touches only this object; the calling
// thread reads it after the worker has finished.
struct Transfer
{
    // Settings and cookies are copies taken from the client when the request starts.
    Settings settings;
    std::shared_ptr<CookieShare> cookies;
    QByteArray url;
    bool post = false;
    QByteArray postBody;
    QByteArray contentType;
    bool stopAtStatus = false; // end the transfer once the final headers are in

    // Header state of the answer being read.
    long headerStatus = 0;
    // Set when the current answer carries a Location header, and cleared at each new status line.
    bool headerLocation = false;
    // Lets finish() tell the deliberate stop after the headers apart from a genuine write error,
    // since both make curl return CURLE_WRITE_ERROR.
    bool stoppedAtStatus = false;
    bool tooLarge = false;

    // Download state.
    QSaveFile* file = nullptr;
    bool writeFailed = false;
    // Set by the progress report on the calling thread and read by progress() on the worker
    // thread.
    std::atomic<bool> cancel { false };
    std::mutex progressMutex;
    // Written by the worker and read by the queued report on the calling thread, so every access
    // goes through progressMutex.
    DownloadProgress latest;
    std::function<void(const DownloadProgress&)> onProgress; // called on the worker thread

    HttpResponse response;
    CURLcode code = CURLE_OK;
    // Zeroed, so finish() can tell whether curl wrote a message into it.
    char errorText[CURL_ERROR_SIZE] = {};

    // Returning fewer bytes than curl offered makes curl abort with CURLE_WRITE_ERROR. Downloads
    // to a file have no size cap. For answers kept in memory, with a limit of 1024, a body of 1000
    // and a chunk of 100, the total 1100 exceeds the limit: the chunk is dropped and tooLarge is
    // set.
    static size_t writeBody(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        if (t->file) {
            if (t->file->write(data, qint64(bytes)) != qint64(bytes)) {
                t->writeFailed = true;
                return 0;
            }
        } else {
            const qint64 limit = t->settings.maxBody;
            if (limit > 0 && t->response.body.size() + qint64(bytes) > limit) {
                t->tooLarge = true;
                return 0;
            }
            t->response.body.append(data, qsizetype(bytes));
        }
        return bytes;
    }

    // curl calls this once per header line of every answer, including the blank line that ends
    // each header block.
    static size_t writeHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
        // Each answer of a redirect chain starts with a status line; keep
        // only the headers of the last one.
        if (line.startsWith("HTTP/")) {
            t->response.headers.clear();
            // The status is the second space-separated field: "HTTP/1.1 404 Not Found" gives 404,
            // and a malformed line gives 0.
            t->headerStatus = line.split(' ').value(1).toLong();
            t->headerLocation = false;
            return bytes;
        }
        if (line.isEmpty()) {
            // The end of one answer's headers. An interim answer (1xx) or a
            // redirect that curl follows is not the final one.
            const long status = t->headerStatus;
            // A redirect status counts as followed only when following is on and a Location header
            // came. A 302 without Location is therefore final.
            const bool followed = t->settings.followRedirects && t->headerLocation
                && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
            // Returning 0 aborts before any body is read. 1xx answers pass through. Example: a 301
            // with Location is followed, and the 200 after it stops the transfer.
            if (t->stopAtStatus && status >= 200 && !followed) {
                t->stoppedAtStatus = true;
                return 0;
            }
            return bytes;
        }
        // Lines with no colon, or with nothing before it, are not stored as headers.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            const QByteArray name = line.left(colon).trimmed();
            if (name.compare("Location", Qt::CaseInsensitive) == 0)
                t->headerLocation = true;
            t->response.headers.append({ name, line.mid(colon + 1).trimmed() });
        }
        return bytes;
    }

    // A nonzero return aborts the transfer. Percent stays 0 while the total is unknown; 512 of
    // 2048 gives 25. bytesPerSecond is carried over from latest, because this callback computes no
    // speed; run() fills it in after the transfer.
    static int progress(void* self, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
    {
        auto* t = static_cast<Transfer*>(self);
        if (t->cancel)
            return 1;
        DownloadProgress p;
        p.done = qint64(done);
        p.total = qint64(total);
        p.percent = total > 0 ? int(done * 100 / total) : 0;
        {
            std::lock_guard lock(t->progressMutex);
            p.bytesPerSecond = t->latest.bytesPerSecond;
            t->latest = p;
        }
        if (t->onProgress)
            t->onProgress(p);
        return 0;
    }

    // Answers kept in memory get an overall CURLOPT_TIMEOUT. Downloads instead abort only when
    // they stay below lowSpeedBytes per second for lowSpeedSeconds, so a large file may take as
    // long as it needs, and they report progress.
    void run()
    {
        CURL* curl = curl_easy_init();
        // finish() maps CURLE_FAILED_INIT to HttpFailure::Other.
        if (!curl) {
            code = CURLE_FAILED_INIT;
            return;
        }
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        // Any other scheme, at the start or in a redirect, ends with CURLE_UNSUPPORTED_PROTOCOL,
        // which FailureOf reports as BlockedScheme.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, settings.followRedirects ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION,
            settings.http10 ? long(CURL_HTTP_VERSION_1_0) : long(CURL_HTTP_VERSION_NONE));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeout);
        if (file) {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytes);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        } else {
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings.timeout);
        }
        if (!settings.agent.isEmpty())
            curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.agent.constData());
        curl_easy_setopt(curl, CURLOPT_SHARE, cookies->handle());
        // An empty cookie file turns on curl's cookie engine without reading any file, so cookies
        // that arrive are kept in the share and sent back on later requests.
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
        if (!settings.useProxy)
            curl_easy_setopt(curl, CURLOPT_PROXY, ""); // also ignores the environment
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::writeBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::writeHeader);
        // A proxy's answer to CONNECT is not the server's answer.
        curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);

        curl_slist* headers = nullptr;
        for (const QByteArray& header : settings.headers)
            headers = curl_slist_append(headers, header.constData());
        if (post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // The size is set before COPYPOSTFIELDS so that curl copies exactly that many bytes,
            // including any zero bytes in the body.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody.size()));
            curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, postBody.constData());
            headers = curl_slist_append(headers, QByteArray("Content-Type: " + contentType).constData());
            // No one-second wait for a "100 Continue" that old servers never send.
            headers = curl_slist_append(headers, "Expect:");
        }
        if (headers)
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        code = curl_easy_perform(curl);

        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // When curl reports no status, for example after the deliberate stop at the headers, the
        // status parsed in writeHeader is used.
        response.status = status ? status : headerStatus;
        char* effective = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            response.finalUrl = QString::fromUtf8(effective);
        curl_off_t speed = 0;
        if (curl_easy_getinfo(curl, CURLINFO_SPEED_DOWNLOAD_T, &speed) == CURLE_OK) {
            std::lock_guard lock(progressMutex);
            latest.bytesPerSecond = double(speed);
        }
        curl_easy_cleanup(curl);
        // The header list is freed only after cleanup, because the handle refers to it until then.
        curl_slist_free_all(headers);
    }

    // A cancel outranks every other outcome. Among failures, the order is cancel, then too large,
    // then write failed, then the curl code. curl's own error text is preferred over the generic
    // curl_easy_strerror text.
    void finish()
    {
        // A cancel that arrives as the last bytes do still wins.
        response.ok = (code == CURLE_OK || (stoppedAtStatus && code == CURLE_WRITE_ERROR)) && !cancel;
        if (response.ok)
            return;
        response.failure = cancel ? HttpFailure::Cancelled
            : tooLarge            ? HttpFailure::TooLarge
            : writeFailed         ? HttpFailure::WriteFailed
                                  : FailureOf(code);
        if (cancel)
            response.error = QStringLiteral("Cancelled");
        else if (tooLarge)
            response.error = QStringLiteral("The answer is larger than %1").arg(SizeText(settings.maxBody));
        else if (writeFailed && file)
            response.error = QStringLiteral("Unable to write to %1").arg(file->fileName());
        else if (errorText[0])
            response.error = QString::fromUtf8(errorText);
        else
            response.error = QString::fromUtf8(curl_easy_strerror(code));
    }

    // Codes not listed here map to Other.
    static HttpFailure FailureOf(CURLcode code)
    {
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpFailure::TooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::BlockedScheme;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return HttpFailure::Certificate;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::Connection;
        default:
            return HttpFailure::Other;
        }
    }
};

// Runs the transfer on a worker thread and keeps this thread's event loop
// turning until it ends. `report` is called on this thread with the newest
// progress, at most one call queued at a time.
void Perform(Transfer& transfer, const std::function<bool(const DownloadProgress&)>& report)
{
    // Without an application object, the transfer runs on this thread and report is called
    // straight from progress(); a false result sets cancel.
    if (!QCoreApplication::instance()) {
        if (report)
            transfer.onProgress = [&](const DownloadProgress& p) {
                if (!report(p))
                    transfer.cancel = true;
            };
        transfer.run();
        transfer.finish();
        return;
    }

    QObject context;
    // Reports are coalesced. While one report is queued, further progress calls are dropped, and
    // the queued call reads latest only when it runs. Fifty callbacks during one pass of the event
    // loop therefore lead to a single report with the newest figures.
    std::atomic<bool> reportQueued { false };
    if (report) {
        transfer.onProgress = [&](const DownloadProgress&) {
            if (reportQueued.exchange(true))
                return;
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    reportQueued = false;
                    DownloadProgress p;
                    {
                        std::lock_guard lock(transfer.progressMutex);
                        p = transfer.latest;
                    }
                    // A false result sets cancel, which progress() sees on its next call and uses
                    // to abort. Queued calls still pending when Perform returns are discarded with
                    // context.
                    if (!transfer.cancel && !report(p))
                        transfer.cancel = true;
                },
                Qt::QueuedConnection);
        };
    }
    RunInBackground([&] { transfer.run(); });
    transfer.finish();
}

// The last segment of a path, without anything that could lead out of the
// folder or that a file system refuses.
QString SafeFileName(QString name)
{
    // Example: "../a/b:c.txt." keeps "b:c.txt.", ':' becomes '_', and the trailing dot is chopped,
    // giving "b_c.txt". ".." is reduced to an empty name and becomes "download".
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    for (QChar& ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || QStringLiteral("<>:\"|?*").contains(ch))
            ch = u'_';
    name = name.trimmed();
    while (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty())
        return QStringLiteral("download");
    return name;
}

} // namespace

// With HttpFailure::None and ok unset, the raw error text is returned as it is.
QString DescribeFailure(const HttpResponse& response)
{
    const QString detail = response.error;
    switch (response.failure) {
    case HttpFailure::None:
        return response.ok ? QString() : detail;
    case HttpFailure::TimedOut:
        return QStringLiteral("timed out (%1)").arg(detail);
    case HttpFailure::TooManyRedirects:
        return QStringLiteral("redirect loop (more than 20 redirects)");
    case HttpFailure::BlockedScheme:
        return QStringLiteral("blocked scheme: only http and https are followed (%1)").arg(detail);
    case HttpFailure::Certificate:
        return QStringLiteral("certificate error (%1)").arg(detail);
    case HttpFailure::TooLarge:
        // Only the first letter is lowered: "The answer is larger than 1 MB" becomes "the answer
        // is larger than 1 MB".
        return detail.left(1).toLower() + detail.mid(1);
    case HttpFailure::Connection:
        return QStringLiteral("no connection (%1)").arg(detail);
    case HttpFailure::WriteFailed:
    case HttpFailure::Cancelled:
    case HttpFailure::Other:
        break;
    }
    return detail;
}

QString DownloadFileName(const QString& url)
{
    QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    // Decoded, an encoded separator must not lead anywhere either.
    return SafeFileName(QUrl::fromPercentEncoding(segment.toLatin1()));
}

// Each Transfer also holds the cookie share, so cookies stay valid for a running request even if
// the client goes away.
struct HttpClient::Impl
{
    Settings settings;
    std::shared_ptr<CookieShare> cookies = std::make_shared<CookieShare>();
};

HttpClient::HttpClient()
{
    GlobalInit();
    d = std::make_unique<Impl>();
}

HttpClient::~HttpClient() = default;

void HttpClient::setUserAgent(const QString& agent)
{
    d->settings.agent = agent.toUtf8();
}

void HttpClient::setFollowRedirects(bool follow)
{
    d->settings.followRedirects = follow;
}

void HttpClient::setUseProxy(bool useProxy)
{
    d->settings.useProxy = useProxy;
}

void HttpClient::setHttp10(bool http10)
{
    d->settings.http10 = http10;
}

// Each Transfer copies the settings when it starts, so a change affects only later requests.
void HttpClient::setConnectTimeout(int seconds)
{
    d->settings.connectTimeout = seconds;
}

// Applies only to answers kept in memory; downloads use the low-speed limit instead.
void HttpClient::setTimeout(int seconds)
{
    d->settings.timeout = seconds;
}

void HttpClient::setLowSpeedLimit(int bytesPerSecond, int seconds)
{
    d->settings.lowSpeedBytes = bytesPerSecond;
    d->settings.lowSpeedSeconds = seconds;
}

void HttpClient::setRequestHeader(const QByteArray& name, const QByteArray& value)
{
    // A line break would start a header of the value's choosing.
    QByteArray clean = value;
    // Example: the value "a\r\nX: y" is sent as "aX: y". Headers accumulate: the same name set
    // twice is sent twice, and none is ever removed.
    clean.replace('\r', "").replace('\n', "");
    d->settings.headers.append(name.trimmed() + ": " + clean);
}

void HttpClient::setMaxBodySize(qint64 bytes)
{
    // Zero or less means no cap. Downloads ignore this limit.
    d->settings.maxBody = bytes;
}

// The transfers copy what they need: the client may be destroyed by an event
// handled while a request waits.
HttpResponse HttpClient::get(const QString& url)
{
    Transfer transfer;
    transfer.settings = d->settings;
    transfer.cookies = d->cookies;
    transfer.url = EncodedUrl(url);
    Perform(transfer, {});
    return std::move(transfer.response);
}

HttpResponse HttpClient::getStatus(const QString& url)
{
    Transfer transfer;
    transfer.settings = d->settings;
    transfer.cookies = d->cookies;
    transfer.url = EncodedUrl(url);
    // The transfer stops once the final headers are in, so no body is read, and ok stays true
    // despite the aborted write.
    transfer.stopAtStatus = true;
    Perform(transfer, {});
    return std::move(transfer.response);
}

HttpResponse HttpClient::post(const QString& url, const QByteArray& body, const QByteArray& contentType)
{
    Transfer transfer;
    transfer.settings = d->settings;
    transfer.cookies = d->cookies;
    transfer.url = EncodedUrl(url);
    transfer.post = true;
    // The Content-Type line is appended after any headers set with setRequestHeader.
    transfer.postBody = body;
    transfer.contentType = contentType;
    Perform(transfer, {});
    return std::move(transfer.response);
}

HttpResponse HttpClient::download(const QString& url, const QString& folder,
    const std::function<bool(const DownloadProgress&)>& progress, QString* savedPath, const QString& fileName)
{
    if (savedPath)
        savedPath->clear();
    // A name supplied by the caller is sanitized the same way as one taken from the URL.
    const QString name = fileName.isEmpty() ? DownloadFileName(url) : SafeFileName(fileName);
    const QString target = QDir(folder).filePath(name);

    Transfer transfer;
    transfer.settings = d->settings;
    transfer.cookies = d->cookies;
    transfer.url = EncodedUrl(url);

    // Written beside the target and renamed only when complete, so a failed
    // or cancelled download leaves nothing behind.
    QSaveFile file(target);
    // Without the direct-write fallback, open() fails when no temporary file can be made, instead
    // of writing into the target itself.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        transfer.response.error = QStringLiteral("Unable to write to %1").arg(target);
        return std::move(transfer.response);
    }
    transfer.file = &file;
    Perform(transfer, progress);

    HttpResponse response = std::move(transfer.response);
    // A non-200 answer is discarded even when the transfer itself succeeded; ok then stays true,
    // so callers must also check the status.
    if (!response.ok || response.status != 200) {
        file.cancelWriting(); // the temporary file goes with `file`
        return response;
    }
    if (!file.commit()) {
        response.ok = false;
        response.error = QStringLiteral("Unable to write to %1").arg(target);
        return response;
    }
    // A final report at 100 percent, with done and total set to the saved file's size. Its return
    // value is ignored, since the file is already in place.
    if (progress) {
        DownloadProgress last;
        last.done = QFileInfo(target).size();
        last.total = last.done;
        last.percent = 100;
        last.bytesPerSecond = transfer.latest.bytesPerSecond;
        progress(last);
    }
    if (savedPath)
        *savedPath = target;
    return response;
}

} // namespace velmora
