// IndexNow: keys, the submission document, and the run from a sitemap to one submission.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "common/sitemap_reader.h"

namespace velmora {

class HttpClient;
struct HttpResponse;

// 8 to 128 letters, digits or "-".
bool IsValidIndexNowKey(const QString& key);
// 32 lower-case hex digits from the system's random source.
QString GenerateIndexNowKey();
// scheme://host[:port]/KEY.txt: where the key file is expected.
QString IndexNowKeyLocation(const QUrl& site, const QString& key);
// {"host", "key", "keyLocation", "urlList"} as compact JSON.
QByteArray IndexNowBody(
    const QString& host, const QString& key, const QString& keyLocation, const QStringList& urls);

// At most this many addresses go into one submission.
inline constexpr int kIndexNowUrlLimit = 10000;

enum class IndexNowProblem {
    None,
    InvalidKey, // the key breaks the key rule
    InvalidAddress, // the sitemap address names no host
    SitemapUnreadable, // detail says why
    NoAddresses, // the sitemap lists no address of its host
    BadRequest, // 400
    KeyNotValid, // 403: key file missing or different
    Unprocessable, // 422: addresses of another host, or a key the endpoint refuses
    TooManyRequests, // 429
    OtherStatus, // detail "HTTP n"
    NoAnswer, // detail is the transport error
    Cancelled, // the user stopped the sitemap read; nothing was sent
};

struct IndexNowResult
{
    IndexNowProblem problem = IndexNowProblem::None;
    long status = 0;
    QString detail;
    int sent = 0; // addresses posted
    bool truncated = false; // the sitemap held more than one submission takes
    int sitemapsRead = 0; // the sitemap and those its index lists, as read
    int sitemapsFailed = 0; // listed by the index but unreadable
    bool outOfTime = false; // the read's budget ran out: what was read by then was sent

    bool ok() const { return problem == IndexNowProblem::None; }
};

// 200 and 202 succeed; everything else is a problem.
IndexNowResult ReadIndexNowAnswer(const HttpResponse& response);
// English text of a problem, `detail` in place of %1.
QString IndexNowProblemText(IndexNowProblem problem, const QString& detail);

// A client for the submission: JSON, no redirects.
void PrepareIndexNowClient(HttpClient& client);

// Posts the addresses as one submission to `endpoint` (the full address).
IndexNowResult SubmitIndexNow(HttpClient& client, const QString& endpoint, const QString& host,
    const QString& key, const QString& keyLocation, const QStringList& urls);

// The whole run: checks the key and the address, collects the sitemap's
// addresses of its host (fetchClient) and posts them (postClient); the key
// location is the site's root. `limits` bound the sitemap read.
IndexNowResult SubmitSitemap(HttpClient& fetchClient, HttpClient& postClient, const QString& endpoint,
    const QString& typedSitemap, const QString& key, const SitemapReadLimits& limits = {});

} // namespace velmora
