// The request that sends a suggested site to the suite's maker, and how its answer is read.
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

namespace velmora {

struct Suggestion
{
    int kind = 0; // entry of the kind list: web directory, feed directory, download site, search engine, ping
                  // service
    QString title;
    QString url;
    QString formUrl;
    QString pageRank; // "0".."10"
    QString type; // "free" or "paid"
    QString registration; // "false" or "true"
    QString language;
};

// The `kind` value of an entry of the kind list; throws velmora::Error for
// an entry outside it.
QString SuggestionKind(int entry);
// The configured server + "/suggest/add.php?kind=...&title=...&url=...&form_url=...
// &page_rank=...&type=...&registration=...&language=...", every value
// percent-encoded as UTF-8.
QString SuggestionRequestUrl(const Suggestion& suggestion);
// The server took the suggestion when it answers 200 with a body that
// begins with "ok" exactly (after a byte-order mark, which a browser hides).
bool SuggestionAccepted(long status, const QByteArray& body);
struct DownloadProgress;
// Sends the request (a plain GET) and reads the answer; any failure is false,
// as is an answer longer than kMaxSuggestionAnswerBytes, which is abandoned
// as it arrives. `progress` follows the transfer (return false to cancel).
inline constexpr qint64 kMaxSuggestionAnswerBytes = 64 * 1024;
bool SendSuggestion(
    const Suggestion& suggestion, const std::function<bool(const DownloadProgress&)>& progress = {});

} // namespace velmora
