// IndexNow: keys, the submission document, and the run from a sitemap to one submission.
#include "index_now.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "common/http_client.h"
#include "common/sitemap_reader.h"
#include "common/version.h"

namespace velmora {

bool IsValidIndexNowKey(const QString& key)
{
    // The length is counted in UTF-16 units and both ends are inclusive, so an empty key or a
    // 7-character key fails here before any character is looked at.
    if (key.size() < 8 || key.size() > 128)
        return false;
    // Only ASCII letters, digits and '-' pass; an accented letter, a blank or an underscore
    // rejects the whole key, so "abc_1234" fails.
    for (const QChar ch : key) {
        const char16_t c = ch.unicode();
        const bool ok
            = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
        if (!ok)
            return false;
    }
    return true;
}

QString GenerateIndexNowKey()
{
    // Four 32-bit words of 8 zero-padded hex digits each make 32 characters (0x1a gives
    // "0000001a"), so a generated key always passes IsValidIndexNowKey.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString key;
    for (const quint32 word : words)
        key += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return key;
}

QString IndexNowKeyLocation(const QUrl& site, const QString& key)
{
    QUrl location
        = site.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    location.setPath(u'/' + key + QStringLiteral(".txt"));
    return location.toString(QUrl::FullyEncoded);
}

QByteArray IndexNowBody(
    const QString& host, const QString& key, const QString& keyLocation, const QStringList& urls)
{
    QJsonObject body;
    body.insert(QStringLiteral("host"), host);
    body.insert(QStringLiteral("key"), key);
    body.insert(QStringLiteral("keyLocation"), keyLocation);
    body.insert(QStringLiteral("urlList"), QJsonArray::fromStringList(urls));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

IndexNowResult ReadIndexNowAnswer(const HttpResponse& response)
{
    IndexNowResult result;
    result.status = response.status;
    // A transport failure is reported before the status is looked at, so its detail is the
    // client's error text rather than "HTTP n".
    if (!response.ok) {
        result.problem = IndexNowProblem::NoAnswer;
        result.detail = response.error;
        return result;
    }
    switch (response.status) {
    case 200:
    case 202:
        // Both success codes leave the problem None and the detail empty.
        return result;
    case 400:
        result.problem = IndexNowProblem::BadRequest;
        break;
    case 403:
        result.problem = IndexNowProblem::KeyNotValid;
        break;
    case 422:
        result.problem = IndexNowProblem::Unprocessable;
        break;
    case 429:
        result.problem = IndexNowProblem::TooManyRequests;
        break;
    default:
        result.problem = IndexNowProblem::OtherStatus;
        break;
    }
    // Every refused status gets the detail "HTTP n" (503 gives "HTTP 503"); only OtherStatus shows
    // it in IndexNowProblemText, the fixed texts ignore it.
    result.detail = QStringLiteral("HTTP %1").arg(response.status);
    return result;
}

QString IndexNowProblemText(IndexNowProblem problem, const QString& detail)
{
    QString text;
    switch (problem) {
    case IndexNowProblem::None:
        return {};
    case IndexNowProblem::InvalidKey:
        return QStringLiteral("The IndexNow key must be 8 to 128 letters, digits or \"-\".");
    case IndexNowProblem::InvalidAddress:
        return QStringLiteral("The sitemap address names no web site.");
    case IndexNowProblem::SitemapUnreadable:
        text = QStringLiteral("The sitemap could not be read: %1");
        break;
    case IndexNowProblem::NoAddresses:
        return QStringLiteral("The sitemap lists no address of its own site.");
    case IndexNowProblem::BadRequest:
        return QStringLiteral("The search engine refused the request as malformed (HTTP 400).");
    case IndexNowProblem::KeyNotValid:
        return QStringLiteral(
            "The key was not accepted: upload the key file to the root of the site (HTTP 403).");
    case IndexNowProblem::Unprocessable:
        return QStringLiteral(
            "The addresses do not belong to the site, or the key does not match the key file (HTTP 422).");
    case IndexNowProblem::TooManyRequests:
        return QStringLiteral("Too many requests: try again later (HTTP 429).");
    case IndexNowProblem::OtherStatus:
        text = QStringLiteral("The search engine answered %1.");
        break;
    case IndexNowProblem::NoAnswer:
        text = QStringLiteral("No answer from the search engine: %1");
        break;
    case IndexNowProblem::Cancelled:
        text = QStringLiteral("Cancelled after %1 sitemaps were read; nothing was sent.");
        break;
    }
    // Only the four cases that break out of the switch reach here; replace() inserts the detail
    // literally, so Cancelled with detail "3" reads "Cancelled after 3 sitemaps were read; nothing
    // was sent."
    return text.replace(QStringLiteral("%1"), detail);
}

void PrepareIndexNowClient(HttpClient& client)
{
    client.setUserAgent(QStringLiteral("Mozilla/5.0 (compatible; Velmora/%1)").arg(ShortVersionText()));
    // With redirects off, a 3xx answer from the endpoint is not followed and ends as OtherStatus.
    client.setFollowRedirects(false);
}

IndexNowResult SubmitIndexNow(HttpClient& client, const QString& endpoint, const QString& host,
    const QString& key, const QString& keyLocation, const QStringList& urls)
{
    // The key is checked before anything is posted, so a bad key costs no request and leaves sent
    // at 0.
    if (!IsValidIndexNowKey(key)) {
        IndexNowResult result;
        result.problem = IndexNowProblem::InvalidKey;
        return result;
    }
    IndexNowResult result = ReadIndexNowAnswer(
        client.post(endpoint, IndexNowBody(host, key, keyLocation, urls), "application/json; charset=utf-8"));
    // The count is set whatever the endpoint answered, since the whole list went out in one post.
    result.sent = int(urls.size());
    return result;
}

IndexNowResult SubmitSitemap(HttpClient& fetchClient, HttpClient& postClient, const QString& endpoint,
    const QString& typedSitemap, const QString& key, const SitemapReadLimits& limits)
{
    IndexNowResult result;
    if (!IsValidIndexNowKey(key)) {
        result.problem = IndexNowProblem::InvalidKey;
        return result;
    }
    const QUrl sitemap = SitemapAddress(typedSitemap);
    if (sitemap.isEmpty()) {
        result.problem = IndexNowProblem::InvalidAddress;
        return result;
    }
    // Collects at most kIndexNowUrlLimit addresses through fetchClient; postClient is only used
    // afterwards.
    const SitemapAddresses found = CollectSitemapAddresses(fetchClient, sitemap, kIndexNowUrlLimit, limits);
    // Copies the read's counters into a result; it is applied on every return after the read
    // except the unreadable-sitemap one.
    const auto counted = [&found](IndexNowResult r) {
        r.sitemapsRead = found.documents;
        r.sitemapsFailed = found.failedDocuments;
        r.outOfTime = found.outOfTime;
        return r;
    };
    // Cancellation is tested before the read error, and its detail is the number of documents
    // read, which the Cancelled text shows.
    if (found.cancelled) {
        result.problem = IndexNowProblem::Cancelled;
        result.detail = QString::number(found.documents);
        return counted(result);
    }
    if (!found.error.isEmpty()) {
        result.problem = IndexNowProblem::SitemapUnreadable;
        result.detail = found.error;
        return result;
    }
    if (found.addresses.isEmpty()) {
        result.problem = IndexNowProblem::NoAddresses;
        return counted(result);
    }
    // The host is the sitemap's host in lower case, and the key location is that site's root.
    result = SubmitIndexNow(postClient, endpoint, sitemap.host().toLower(), key,
        IndexNowKeyLocation(sitemap, key), found.addresses);
    // Set after SubmitIndexNow because that call replaces the whole result.
    result.truncated = found.truncated;
    return counted(result);
}

} // namespace velmora
