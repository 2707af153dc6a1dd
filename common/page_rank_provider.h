// The live page-rank providers, the user's choice between them, and the Open PageRank lookup.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace velmora {

// The toolbar query is the original service and stays the default; Open
// PageRank needs the user's own API key.
enum class RankProvider { Toolbar, OpenPageRank };

// Every request of a lookup gives up after this many seconds unless its
// caller says otherwise (tests wait less).
inline constexpr int kRankTimeoutSeconds = 30;

// "toolbar" / "openpagerank", as endpoints.ini and vlm spell them.
QString RankProviderName(RankProvider provider);
// Matched without regard to case and surrounding blanks; nothing for an unknown name.
std::optional<RankProvider> RankProviderFromName(const QString& name);

struct PageRankSettings
{
    RankProvider provider = RankProvider::Toolbar;
    QString apiKey; // secret: never log or show it
};

// The choice as endpoints.ini gives it (the user's file first); an unknown
// provider name reads as the toolbar.
PageRankSettings ReadPageRankSettings();
// Writes both keys into the user's endpoints.ini (mode 0600) and forgets the
// answers cached so far. Throws velmora::Error when the file cannot be written.
void WritePageRankSettings(const PageRankSettings& settings);

// What a lookup gave: a rank 0..10, or a message saying why there is none.
// Messages never hold the API key.
struct RankOutcome
{
    std::optional<int> rank;
    QString error;
};

// The host an address names, in lower case and ASCII form ("www.example.com"
// for "http://WWW.Example.com:8080/dir/"); empty when it names none.
QString RankDomain(const QString& address);
// The request for one domain on the configured Open PageRank host.
QString OpenPageRankRequestUrl(const QString& domain);
// Reads the service's answer (HTTP status and body) for `domain`.
RankOutcome ParseOpenPageRankAnswer(long status, const QByteArray& body, const QString& domain);
// Asks Open PageRank with the configured key. Each domain is asked at most
// once per run: later lookups of it return the first outcome.
RankOutcome OpenPageRankLookup(const QString& address, int timeoutSeconds = kRankTimeoutSeconds);
void ClearRankCache();

} // namespace velmora
