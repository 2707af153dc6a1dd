// The toolbar rank lookup and its checksum.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "page_rank_provider.h"

namespace velmora {

// True when the address answers 200 or 401 (after redirects). The agent is
// the running program's application name. Only the status is read.
bool ProbeUrl(const QString& address, int timeoutSeconds = kRankTimeoutSeconds);
// Why the address fails the probe: "answers with status 404 ...", "timed out
// (...)", "redirect loop ...", "blocked scheme ...", "certificate error
// (...)", "no connection (...)"; empty when it answers 200 or 401.
QString ProbeFailure(const QString& address, int timeoutSeconds = kRankTimeoutSeconds);
// GET with the agent "Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)"; the body, or
// empty text on any failure or error status.
QString FetchUrl(const QString& address, int timeoutSeconds = kRankTimeoutSeconds);

void MixTriple(uint32_t& a, uint32_t& b, uint32_t& c);
// "6" + the lookup2 hash (initial value 0xE6359A60) in unsigned decimal.
QString PageRankChecksum(const QString& text);
// Scheme rule of the query: drop the first "http://", add "/" when the rest
// has none, put "http://" in front.
QString NormalizeRankAddress(const QString& address);
// The full request address for a site.
QString PageRankRequestUrl(const QString& site);
QString PageRankQuery(const QString& site, int timeoutSeconds = kRankTimeoutSeconds);
// The rank text, or nothing when the answer gives no usable rank.
std::optional<QString> ParseRankAnswer(const QString& answer);
// The probe, then the provider: the rank 0..10, or why there is none.
RankOutcome LookupRankWith(
    RankProvider provider, const QString& address, int timeoutSeconds = kRankTimeoutSeconds);
// The same with the provider chosen in endpoints.ini. The toolbar query fails
// silently; an Open PageRank failure is logged (never with the key).
std::optional<int> LookupRank(const QString& address, int timeoutSeconds = kRankTimeoutSeconds);
// How every window shows a live rank: "6/10".
QString LiveRankText(int rank);

} // namespace velmora
