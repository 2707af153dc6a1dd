// The live page-rank providers, the user's choice between them, and the Open PageRank lookup.
#include "page_rank_provider.h"

#include <mutex>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include "endpoints.h"
#include "http_client.h"

namespace velmora {

namespace {

// The spellings stored in endpoints.ini. RankProviderFromName compares case-folded input against
// them, so they must stay lower case.
const QString kToolbar = QStringLiteral("toolbar");
const QString kOpenPageRank = QStringLiteral("openpagerank");

// Held only while the cache is read or written, never during a request.
std::mutex g_cacheMutex;

// Created on first use. The keys are lower-case hosts from RankDomain, and entries stay until
// ClearRankCache runs.
QHash<QString, RankOutcome>& Cache()
{
    static QHash<QString, RankOutcome> cache;
    return cache;
}

RankOutcome Failure(const QString& error)
{
    return RankOutcome { std::nullopt, error };
}

// The service's own words about a failure, when the body carries them.
QString ServiceMessage(const QJsonObject& object)
{
    // Only a string "error" member counts; any other type reads as empty. The text has its
    // whitespace collapsed, is cut to 200 characters and starts with ": ", so callers can append
    // it directly.
    const QString text = object.value(QLatin1String("error")).toString().simplified();
    return text.isEmpty() ? QString() : QStringLiteral(": ") + text.left(200);
}

// Accepts a JSON number or a numeric string. A number must be whole and from 0 to 10: 4.0 gives 4,
// while 4.5 and 11 give nothing. A string is trimmed first, so " 7 " gives 7, but "7.0" fails
// toInt.
std::optional<int> RankValue(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number >= 0 && number <= 10 && number == double(int(number)))
            return int(number);
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (ok && number >= 0 && number <= 10)
            return number;
    }
    return std::nullopt;
}

} // namespace

QString RankProviderName(RankProvider provider)
{
    return provider == RankProvider::OpenPageRank ? kOpenPageRank : kToolbar;
}

// Example: " OpenPageRank " matches after trimming and case folding.
std::optional<RankProvider> RankProviderFromName(const QString& name)
{
    const QString folded = name.trimmed().toCaseFolded();
    if (folded == kToolbar)
        return RankProvider::Toolbar;
    if (folded == kOpenPageRank)
        return RankProvider::OpenPageRank;
    return std::nullopt;
}

// An empty or unknown provider value falls back to the toolbar. The key is read as stored;
// trimming happens when it is written.
PageRankSettings ReadPageRankSettings()
{
    PageRankSettings settings;
    settings.provider = RankProviderFromName(Endpoint(QLatin1String(endpoint::PageRankProvider)))
                            .value_or(RankProvider::Toolbar);
    settings.apiKey = Endpoint(QLatin1String(endpoint::OpenPageRankKey));
    return settings;
}

// The cache is cleared so that outcomes obtained under the old key or provider, such as a refused
// key, are not returned again.
void WritePageRankSettings(const PageRankSettings& settings)
{
    WriteUserEndpoint(QLatin1String(endpoint::PageRankProvider), RankProviderName(settings.provider));
    WriteUserEndpoint(QLatin1String(endpoint::OpenPageRankKey), settings.apiKey.trimmed());
    ClearRankCache();
}

QString RankDomain(const QString& address)
{
    QString text = address.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::TolerantMode);
    return url.host(QUrl::EncodeUnicode).toLower();
}

// The domain is fully percent-encoded; the "[]" in the parameter name is left literal.
QString OpenPageRankRequestUrl(const QString& domain)
{
    QString host = Endpoint(QLatin1String(endpoint::OpenPageRankHost)).trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + QStringLiteral("/api/v1.0/getPageRank?domains[]=")
        + QString::fromLatin1(QUrl::toPercentEncoding(domain));
}

// The HTTP status is checked before the JSON, so a 401 with a non-JSON body still reports the
// refused key. A body that is not an object gives an empty object, and so no service message. The
// body's own status_code is checked next, then the "response" list.
RankOutcome ParseOpenPageRankAnswer(long status, const QByteArray& body, const QString& domain)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const QJsonObject top = document.object();
    if (status == 401)
        return Failure(
            QStringLiteral("Open PageRank refused the API key (status 401)") + ServiceMessage(top));
    if (status != 200)
        return Failure(
            QStringLiteral("Open PageRank answered with status %1").arg(status) + ServiceMessage(top));
    if (parseError.error != QJsonParseError::NoError)
        return Failure(QStringLiteral("The Open PageRank answer is not valid JSON (%1 at byte %2)")
                           .arg(parseError.errorString())
                           .arg(parseError.offset));
    if (!document.isObject())
        return Failure(QStringLiteral("The Open PageRank answer is not a JSON object"));
    const QJsonValue topStatus = top.value(QLatin1String("status_code"));
    // A missing status_code passes. A present but non-numeric one reads as 0 and fails.
    if (!topStatus.isUndefined() && topStatus.toInt() != 200)
        return Failure(QStringLiteral("Open PageRank answered with status %1").arg(topStatus.toInt())
            + ServiceMessage(top));
    const QJsonValue list = top.value(QLatin1String("response"));
    if (!list.isArray())
        return Failure(QStringLiteral("The Open PageRank answer holds no \"response\" list"));

    // The entry that names the domain; a single entry answers the single
    // domain asked even when the service spells it differently.
    const QJsonArray entries = list.toArray();
    QJsonObject entry;
    // When several entries name the domain, the last one wins.
    for (const QJsonValue& value : entries)
        if (value.toObject().value(QLatin1String("domain")).toString().compare(domain, Qt::CaseInsensitive)
            == 0)
            entry = value.toObject();
    if (entry.isEmpty() && entries.size() == 1)
        entry = entries.first().toObject();
    if (entry.isEmpty())
        return Failure(QStringLiteral("The Open PageRank answer holds no entry for %1").arg(domain));

    const QJsonValue entryStatus = entry.value(QLatin1String("status_code"));
    if (!entryStatus.isUndefined() && entryStatus.toInt() != 200)
        return Failure(QStringLiteral("Open PageRank has no rank for %1 (status %2)")
                           .arg(domain)
                           .arg(entryStatus.toInt())
            + ServiceMessage(entry));
    const std::optional<int> rank = RankValue(entry.value(QLatin1String("page_rank_integer")));
    if (!rank)
        return Failure(
            QStringLiteral("The Open PageRank answer gives no page_rank_integer from 0 to 10 for %1")
                .arg(domain));
    return RankOutcome { rank, {} };
}

// The cache is consulted before the key is read, and failures are cached along with ranks. A
// timeout or a missing key is therefore not retried until ClearRankCache runs. The lock is
// released during the request, so two threads asking for the same domain at once can both send a
// request; the later insert wins.
RankOutcome OpenPageRankLookup(const QString& address, int timeoutSeconds)
{
    const QString domain = RankDomain(address);
    if (domain.isEmpty())
        return Failure(QStringLiteral("%1 names no host").arg(address));
    {
        std::lock_guard lock(g_cacheMutex);
        const auto it = Cache().constFind(domain);
        if (it != Cache().constEnd())
            return *it;
    }

    const QString key = ReadPageRankSettings().apiKey;
    RankOutcome outcome;
    if (key.isEmpty()) {
        outcome
            = Failure(QStringLiteral("No Open PageRank API key is set; enter it in the launcher's options"));
    } else {
        HttpClient client;
        client.setTimeout(timeoutSeconds);
        client.setRequestHeader("API-OPR", key.toUtf8());
        const HttpResponse response = client.get(OpenPageRankRequestUrl(domain));
        if (!response.ok)
            outcome = Failure(QStringLiteral("Open PageRank could not be reached: ") + response.error);
        else
            outcome = ParseOpenPageRankAnswer(response.status, response.body, domain);
        // Whatever the service said, the key does not leave this function.
        outcome.error.replace(key, QStringLiteral("***"));
    }
    std::lock_guard lock(g_cacheMutex);
    Cache().insert(domain, outcome);
    return outcome;
}

void ClearRankCache()
{
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
}

} // namespace velmora
