#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace velmora {

// True when the address answers 200 or 401 (after redirects). The agent is
// the running program's application name.
bool ProbeUrl(const QString& address);
// GET with the agent "Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)"; the body, or
// empty text on any failure or error status.
QString FetchUrl(const QString& address);

void MixTriple(uint32_t& a, uint32_t& b, uint32_t& c);
// "6" + the lookup2 hash (initial value 0xE6359A60) in unsigned decimal.
QString PageRankChecksum(const QString& text);
// Scheme rule of the query: drop the first "http://", add "/" when the rest
// has none, put "http://" in front.
QString NormalizeRankAddress(const QString& address);
// The full request address for a site.
QString PageRankRequestUrl(const QString& site);
QString PageRankQuery(const QString& site);
// The rank text, or nothing when the answer gives no usable rank.
std::optional<QString> ParseRankAnswer(const QString& answer);
// Probe, query, parse: the rank 0..10 or nothing.
std::optional<int> LookupRank(const QString& address);

} // namespace velmora
