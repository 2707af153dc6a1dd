// A small HTTP client: requests, answers, failure kinds.
#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// Why a request brought no usable answer.
enum class HttpFailure {
    None,
    TimedOut, // the time-out or the download speed limit ran out
    TooManyRedirects, // more than 20 redirects: a loop, as good as
    BlockedScheme, // an address (or a redirect) to anything but http or https
    Certificate, // the server's certificate did not verify
    TooLarge, // the body passed the request's size limit
    Connection, // no connection (refused, unknown host, proxy)
    WriteFailed, // a download could not be written to its file
    Cancelled,
    Other,
};

struct HttpResponse
{
    bool ok = false; // a response arrived (any status)
    long status = 0; // final status after redirects
    QString error; // transport failure text when !ok
    HttpFailure failure = HttpFailure::None;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString finalUrl;

    // First header of that name, compared without regard to case.
    QByteArray header(const QByteArray& name) const;
};

struct DownloadProgress
{
    int percent = 0;
    qint64 done = 0;
    qint64 total = 0; // 0 when unknown
    double bytesPerSecond = 0;
};

// HTTP over libcurl. Each request runs on a worker thread while the calling
// thread keeps the Qt event loop running, so windows keep painting.
// Proxies come from the environment; each client has its own cookie engine.
// Bodies of get and post are held in memory up to a size limit (1 MB unless
// set); a larger answer fails with HttpFailure::TooLarge and says so.
// Downloads go straight to their file.
class HttpClient final
{
public:
    static constexpr qint64 kSmallAnswerLimit = 1024 * 1024;
    // The sitemap protocol's own limit on a sitemap file.
    static constexpr qint64 kSitemapLimit = 50 * 1024 * 1024;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setUserAgent(const QString& agent);
    void setFollowRedirects(bool follow); // default true
    void setHttp10(bool http10); // default false
    void setConnectTimeout(int seconds); // default 10
    void setTimeout(int seconds); // whole request, default 30; 0 = none
    // Downloads abort when slower than this; default 1024 bytes/s for 30 s.
    void setLowSpeedLimit(int bytesPerSecond, int seconds);
    // An extra header sent with every request. Header values may be secrets
    // (API keys): nothing here logs or reports them.
    void setRequestHeader(const QByteArray& name, const QByteArray& value);
    // Default true: proxies come from the environment. False talks directly.
    void setUseProxy(bool useProxy);
    // Largest body that get and post accept; 0 = no limit.
    void setMaxBodySize(qint64 bytes);

    HttpResponse get(const QString& url);
    // A GET that ends as soon as the final status and headers have arrived,
    // after redirects when they are followed; the body is never read.
    HttpResponse getStatus(const QString& url);
    HttpResponse post(const QString& url, const QByteArray& body,
        const QByteArray& contentType = "application/x-www-form-urlencoded");

    // Downloads into `folder` under DownloadFileName(url) (or `fileName`, cut
    // to its last path segment); only a complete 200 answer is kept.
    // The progress callback returns false to cancel. Aborts when slower than
    // 1 KB/s for 30 s. Returns the saved path in `savedPath`.
    HttpResponse download(const QString& url, const QString& folder,
        const std::function<bool(const DownloadProgress&)>& progress, QString* savedPath = nullptr,
        const QString& fileName = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The failure of a request in a few words, for messages: "timed out",
// "redirect loop (more than 20 redirects)", "blocked scheme (...)",
// "certificate error (...)", "the answer is larger than 1 MB", ...; empty
// when the request brought an answer.
QString DescribeFailure(const HttpResponse& response);

// The name a download of `url` is saved under: the last segment of the
// address's path, never a path that leaves the folder; "download" when the
// address names no file.
QString DownloadFileName(const QString& url);

} // namespace velmora
