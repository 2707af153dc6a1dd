// Reading sitemaps and sitemap indexes, and the robots.txt "Sitemap:" check.
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace velmora {

class HttpClient;

// The sitemap address a user typed after the fixed "http://": a typed scheme
// is kept rather than doubled. Invalid when it names no host.
QUrl SitemapAddress(const QString& typed);

struct SitemapDocument
{
    enum class Kind { UrlSet, Index, Invalid };
    Kind kind = Kind::Invalid;
    QStringList locations; // <loc> of each <url> or <sitemap>, trimmed
    bool truncated = false; // more entries than one sitemap may hold
    QString error; // Invalid: why
};

// At most this many entries are kept from one document, the most a sitemap may list.
inline constexpr int kSitemapEntryLimit = 50000;

// Accepts <urlset> and <sitemapindex> with or without the sitemap namespace.
SitemapDocument ParseSitemap(const QByteArray& xml);

struct SitemapAddresses
{
    QStringList addresses; // http(s) addresses of the sitemap's host, first seen first
    bool truncated = false; // the limit cut the list
    int documents = 0; // sitemaps read
    int failedDocuments = 0; // listed by an index but unreadable
    bool outOfTime = false; // the budget ran out before every sitemap was read
    bool cancelled = false; // the caller stopped the read
    QString error; // the sitemap itself could not be read
};

// How long a read may take: an index may list a thousand sitemaps that do not
// answer, so the whole read has a budget and each listed sitemap a short
// time-out of its own. `cancelled` is asked before each fetch.
struct SitemapReadLimits
{
    int budgetSeconds = 60;
    int childTimeoutSeconds = 10;
    std::function<bool()> cancelled;
};

// Fetches the sitemap and, for an index, every sitemap it lists on the same
// host (never one twice), until `limit` addresses are collected or the
// limits end the read (what was read by then is kept). Addresses of other
// hosts are left out. The client's time-out is set for each fetch.
SitemapAddresses CollectSitemapAddresses(
    HttpClient& client, const QUrl& sitemap, int limit, const SitemapReadLimits& limits = {});

// Values of the "Sitemap:" lines of a robots.txt (field name in any case).
QStringList RobotsSitemapLines(const QByteArray& robots);

struct RobotsCheck
{
    enum class State {
        Listed, // a "Sitemap:" line names this sitemap
        NotListed, // robots.txt is there but names other sitemaps or none
        Missing, // no robots.txt (any answer but 200)
        Failed, // no answer
    };
    State state = State::Failed;
    QString robotsUrl;
    QString detail; // Failed: the error; Missing: "HTTP 404"
};

// True when the two addresses name the same sitemap; the scheme, the case of
// the host and a default port do not matter.
bool SameSitemap(const QUrl& a, const QUrl& b);
RobotsCheck CheckRobotsSitemap(HttpClient& client, const QUrl& sitemap);

// A client for fetching sitemaps and robots.txt: redirects followed, the
// suite's agent, the sitemap body cap.
void PrepareFetchClient(HttpClient& client);

} // namespace velmora
