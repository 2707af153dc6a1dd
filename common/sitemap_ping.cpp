// Sitemap ping requests: the engines' endpoints, the request, and how an answer reads.
#include "sitemap_ping.h"

#include "common/endpoints.h"

namespace velmora {

// Built once on first call and kept for the program's life, so the pointers FindPingEngine returns
// stay valid. Only one query uses "%2", which is filled with the app id.
const QList<PingEngine>& PingEngines()
{
    static const QList<PingEngine> engines = {
        { QStringLiteral("Google"), endpoint::PingGoogle, QStringLiteral("/webmasters/sitemaps/ping"),
            QStringLiteral("sitemap=http://%1&dq=") },
        { QStringLiteral("Bing"), endpoint::PingBing, QStringLiteral("/webmaster/ping.aspx"),
            QStringLiteral("siteMap=http://%1") },
        { QStringLiteral("Yahoo"), endpoint::PingYahoo,
            QStringLiteral("/SiteExplorerService/V1/updateNotification"),
            QStringLiteral("appid=%2&url=http://%1") },
        { QStringLiteral("Ask"), endpoint::PingAsk, QStringLiteral("/ping"),
            QStringLiteral("sitemap=http://%1") },
        { QStringLiteral("Moreover"), endpoint::PingMoreover, QStringLiteral("/ping"),
            QStringLiteral("u=http://%1") },
    };
    return engines;
}

// Scans in list order and compares captions exactly, with case.
const PingEngine* FindPingEngine(const QString& caption)
{
    for (const PingEngine& engine : PingEngines())
        if (engine.caption == caption)
            return &engine;
    return nullptr;
}

QString PingRequestUrl(const PingEngine& engine, const QString& address)
{
    QString host = Endpoint(QLatin1String(engine.endpointKey));
    while (host.endsWith(u'/'))
        host.chop(1);
    // Replaced by hand: QString::arg would also expand "%1" typed into the address.
    QString query = engine.query;
    query.replace(QStringLiteral("%2"), Endpoint(QLatin1String(endpoint::YahooAppId)));
    query.replace(QStringLiteral("%1"), address);
    return host + engine.path + u'?' + query;
}

// The status is copied even when the transport failed. Statuses below 100 or from 300 up stay
// Failure with "HTTP n". A 2xx or 1xx other than 200, such as 204, becomes NoStatus with the
// reason "HTTP 204".
PingResult ReadPingAnswer(const HttpResponse& response)
{
    PingResult result;
    result.status = response.status;
    if (!response.ok) {
        result.reason = response.error;
        return result;
    }
    if (response.status >= 300 || response.status < 100) {
        result.reason = QStringLiteral("HTTP %1").arg(response.status);
        return result;
    }
    if (response.status == 200) {
        result.outcome = PingOutcome::Success;
        return result;
    }
    result.outcome = PingOutcome::NoStatus;
    result.reason = QStringLiteral("HTTP %1").arg(response.status);
    return result;
}

void PreparePingClient(HttpClient& client)
{
    client.setUserAgent(QStringLiteral("Mozilla/3.0 (compatible; Velmora)"));
    client.setHttp10(true);
    client.setFollowRedirects(false);
    client.setUseProxy(false);
    client.setRequestHeader("Accept", "text/html, */*");
    client.setRequestHeader("Connection", "keep-alive");
}

// The body is empty, and only the status of the answer is read.
PingResult SendPing(HttpClient& client, const QString& url)
{
    return ReadPingAnswer(client.post(url, QByteArray(), "application/x-www-form-urlencoded"));
}

} // namespace velmora
