// Reading sitemaps and sitemap indexes, and the robots.txt "Sitemap:" check.
#include "sitemap_reader.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QSet>
#include <QXmlStreamReader>

#include "common/background_job.h"
#include "common/http_client.h"
#include "common/text_encoding.h"
#include "common/version.h"

namespace velmora {

namespace {

// Sitemap indexes may list many sitemaps; reading stops after this many.
constexpr int kDocumentLimit = 1000;

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool SameHost(const QUrl& a, const QUrl& b)
{
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

int PortOf(const QUrl& url)
{
    const int port = url.port();
    if (port == 80 && url.scheme().compare(u"http", Qt::CaseInsensitive) == 0)
        return -1;
    if (port == 443 && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0)
        return -1;
    return port;
}

// Status code as the text kept for a problem or detail: 404 gives "HTTP 404".
QString Status(long status)
{
    return QStringLiteral("HTTP %1").arg(status);
}

} // namespace

QUrl SitemapAddress(const QString& typed)
{
    QString text = typed.trimmed();
    if (!text.startsWith(u"http://", Qt::CaseInsensitive)
        && !text.startsWith(u"https://", Qt::CaseInsensitive))
        text.prepend(u"http://");
    const QUrl url(text, QUrl::TolerantMode);
    // An empty QUrl comes back when no host or no web scheme results; callers test its validity.
    return IsWebAddress(url) ? url : QUrl();
}

SitemapDocument ParseSitemap(const QByteArray& xml)
{
    SitemapDocument doc;
    QXmlStreamReader reader(xml);
    // depth counts open elements: 1 for the root, 2 for <url> or <sitemap>, 3 for their children;
    // each end element lowers it.
    int depth = 0;
    QString parent; // local name of the element at depth 2
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        // reader.name() is the local name, so a namespace prefix or default namespace does not
        // change the match.
        const QStringView name = reader.name();
        // The root decides the kind; any other root returns at once, kind still Invalid, with an
        // error and no locations.
        if (depth == 1) {
            if (name == u"urlset") {
                doc.kind = SitemapDocument::Kind::UrlSet;
            } else if (name == u"sitemapindex") {
                doc.kind = SitemapDocument::Kind::Index;
            } else {
                doc.error = QStringLiteral("not a sitemap: the document is <%1>").arg(name);
                doc.locations.clear();
                return doc;
            }
        } else if (depth == 2) {
            // The last second-level element is remembered so that a <loc> is taken only under
            // <url> or <sitemap>; under any other parent it is ignored.
            parent = name.toString();
        } else if (depth == 3 && name == u"loc" && (parent == u"url" || parent == u"sitemap")) {
            // Only direct children: an image's <image:loc> sits one level deeper.
            const QString location = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            // readElementText consumes the end tag of <loc>, so the EndElement that would lower
            // depth is never seen; depth is lowered here instead.
            --depth;
            if (location.isEmpty())
                continue;
            // The limit counts only non-empty locations; the first one past it sets truncated and
            // stops reading, so a sitemap with exactly 50000 entries is not marked truncated.
            if (doc.locations.size() == kSitemapEntryLimit) {
                doc.truncated = true;
                break;
            }
            doc.locations.append(location);
        }
    }
    // A malformed document drops the locations already found and becomes Invalid, with the
    // reader's message and line number.
    if (reader.hasError() && !doc.truncated) {
        doc.kind = SitemapDocument::Kind::Invalid;
        doc.error
            = QStringLiteral("not XML: %1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
        doc.locations.clear();
    } else if (doc.kind == SitemapDocument::Kind::Invalid) {
        doc.error = QStringLiteral("not XML: the document is empty");
    }
    return doc;
}

SitemapAddresses CollectSitemapAddresses(
    HttpClient& client, const QUrl& sitemap, int limit, const SitemapReadLimits& limits)
{
    SitemapAddresses out;
    // Sitemaps are fetched breadth-first from this queue; seenSitemaps keeps each queued address
    // fully encoded, so an index that lists itself or repeats an entry causes one fetch only.
    QList<QUrl> queue { sitemap };
    QSet<QString> seenSitemaps { sitemap.toString(QUrl::FullyEncoded) };
    QSet<QString> seenAddresses;
    // root stays true until the first document reads well; until then any failure ends the whole
    // read with out.error and no addresses.
    bool root = true;
    const QDeadlineTimer budget(qint64(limits.budgetSeconds) * 1000);
    while (!queue.isEmpty()) {
        // Checked before every fetch: limit addresses reached, or kDocumentLimit documents tried
        // (read plus failed), stops with truncated set; a limit of 0 or less stops before the
        // first fetch.
        if (out.addresses.size() >= limit || out.documents + out.failedDocuments >= kDocumentLimit) {
            out.truncated = true;
            break;
        }
        if (limits.cancelled && limits.cancelled()) {
            out.cancelled = true;
            break;
        }
        const qint64 left = budget.remainingTime();
        if (left <= 0) {
            out.outOfTime = true;
            break;
        }
        // Whole seconds, at least one, never past the budget by more than a part of one.
        const int leftSeconds = int(std::max<qint64>(1, (left + 999) / 1000));
        // The first fetch may use all the remaining budget; each listed sitemap gets at most
        // childTimeoutSeconds, e.g. 10 s with 45 s left, 3 s with 2.1 s left.
        client.setTimeout(root ? leftSeconds : std::min(limits.childTimeoutSeconds, leftSeconds));
        const QUrl url = queue.takeFirst();
        const HttpResponse response = client.get(url.toString(QUrl::FullyEncoded));
        QString problem;
        SitemapDocument doc;
        if (!response.ok)
            problem = response.error;
        else if (response.status != 200)
            problem = Status(response.status);
        else {
            // A large sitemap takes seconds to read; the window keeps painting.
            RunInBackground([&] { doc = ParseSitemap(response.body); });
            if (doc.kind == SitemapDocument::Kind::Invalid)
                problem = doc.error;
        }
        // A transport error, a status other than 200 or a body that is no sitemap: fatal for the
        // first document, only counted in failedDocuments for a listed one.
        if (!problem.isEmpty()) {
            if (root) {
                out.error = problem;
                return out;
            }
            ++out.failedDocuments;
            continue;
        }
        root = false;
        ++out.documents;
        // truncated accumulates, so one document cut at kSitemapEntryLimit marks the whole result.
        out.truncated = out.truncated || doc.truncated;

        for (const QString& location : std::as_const(doc.locations)) {
            const QUrl entry(location, QUrl::TolerantMode);
            // Entries are compared with the host of the starting sitemap, so neither an index nor
            // a urlset can lead the read to another host.
            if (!IsWebAddress(entry) || !SameHost(entry, sitemap))
                continue;
            // The document's kind decides: an index's entries are sitemaps to queue, a urlset's
            // are addresses to collect.
            if (doc.kind == SitemapDocument::Kind::Index) {
                if (!seenSitemaps.contains(entry.toString(QUrl::FullyEncoded))) {
                    seenSitemaps.insert(entry.toString(QUrl::FullyEncoded));
                    queue.append(entry);
                }
                continue;
            }
            const QString address = entry.toString(QUrl::FullyEncoded);
            if (seenAddresses.contains(address))
                continue;
            // The limit is tested only before a new, distinct address is added, so duplicates
            // never count; the outer loop then ends the read.
            if (out.addresses.size() == limit) {
                out.truncated = true;
                break;
            }
            seenAddresses.insert(address);
            out.addresses.append(address);
        }
    }
    return out;
}

QStringList RobotsSitemapLines(const QByteArray& robots)
{
    // The body is read as UTF-8 and a leading byte-order mark is dropped so the first line's field
    // name can match.
    QString text = QString::fromUtf8(robots);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList values;
    for (QString line : SplitLines(text)) {
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        const qsizetype colon = line.indexOf(u':');
        // The field name is the text before the first colon, trimmed and compared ignoring case,
        // so " SITEMAP : x" matches; the value keeps later colons such as the one in "http:".
        if (colon < 0 || line.first(colon).trimmed().compare(u"sitemap", Qt::CaseInsensitive) != 0)
            continue;
        const QString value = line.sliced(colon + 1).trimmed();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

bool SameSitemap(const QUrl& a, const QUrl& b)
{
    auto path = [](const QUrl& url) {
        const QString p = url.path(QUrl::FullyEncoded);
        return p.isEmpty() ? QStringLiteral("/") : p;
    };
    // Scheme and fragment are not compared; path and query are compared fully encoded and
    // case-sensitively.
    return SameHost(a, b) && PortOf(a) == PortOf(b) && path(a) == path(b)
        && a.query(QUrl::FullyEncoded) == b.query(QUrl::FullyEncoded);
}

RobotsCheck CheckRobotsSitemap(HttpClient& client, const QUrl& sitemap)
{
    RobotsCheck check;
    // robots.txt sits at the root of the sitemap's scheme, host and port; path, query, fragment
    // and user info are removed before the path is set.
    QUrl robots = sitemap.adjusted(
        QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    robots.setPath(QStringLiteral("/robots.txt"));
    check.robotsUrl = robots.toString(QUrl::FullyEncoded);
    const HttpResponse response = client.get(check.robotsUrl);
    // Failed means no HTTP answer at all; any answered status other than 200 means Missing, with
    // the status as detail.
    if (!response.ok) {
        check.state = RobotsCheck::State::Failed;
        check.detail = response.error;
        return check;
    }
    if (response.status != 200) {
        check.state = RobotsCheck::State::Missing;
        check.detail = Status(response.status);
        return check;
    }
    // NotListed stands unless some value matches by SameSitemap, so an empty robots.txt or one
    // naming only other sitemaps stays NotListed.
    check.state = RobotsCheck::State::NotListed;
    for (const QString& line : RobotsSitemapLines(response.body))
        if (SameSitemap(QUrl(line, QUrl::TolerantMode), sitemap))
            check.state = RobotsCheck::State::Listed;
    return check;
}

void PrepareFetchClient(HttpClient& client)
{
    client.setUserAgent(QStringLiteral("Mozilla/5.0 (compatible; Velmora/%1)").arg(ShortVersionText()));
    client.setFollowRedirects(true);
    // A sitemap may be large; the body cap bounds what a slow one costs.
    client.setTimeout(120);
    client.setMaxBodySize(HttpClient::kSitemapLimit);
}

} // namespace velmora
