// The request that sends a suggested site to the suite's maker, and how its answer is read.
#include "suggestion_request.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "endpoints.h"
#include "error.h"
#include "guarded.h"
#include "http_client.h"

namespace velmora {

namespace {
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString SuggestionKind(int entry)
{
    static const char* const kinds[]
        = { "web_directories", "feed_directories", "pad_directories", "search_engines", "sitemap_ping" };
    if (entry < 0 || entry >= int(std::size(kinds)))
        throw Error(QStringLiteral("There is no kind of site number %1").arg(entry));
    return QLatin1String(kinds[entry]);
}

QString SuggestionRequestUrl(const Suggestion& s)
{
    QString server = Endpoint(QLatin1String(endpoint::SuggestServer)).trimmed();
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + QStringLiteral("/suggest/add.php?kind=") + Encoded(SuggestionKind(s.kind))
        + QStringLiteral("&title=") + Encoded(s.title) + QStringLiteral("&url=") + Encoded(s.url)
        + QStringLiteral("&form_url=") + Encoded(s.formUrl) + QStringLiteral("&page_rank=")
        + Encoded(s.pageRank) + QStringLiteral("&type=") + Encoded(s.type) + QStringLiteral("&registration=")
        + Encoded(s.registration) + QStringLiteral("&language=") + Encoded(s.language);
}

bool SuggestionAccepted(long status, const QByteArray& body)
{
    // An error page that happens to begin with "ok" is still an error.
    const QByteArrayView text
        = body.startsWith("\xEF\xBB\xBF") ? QByteArrayView(body).sliced(3) : QByteArrayView(body);
    return status == 200 && text.startsWith("ok");
}

bool SendSuggestion(
    const Suggestion& suggestion, const std::function<bool(const DownloadProgress&)>& progress)
{
    // Downloaded into a scratch folder so the transfer can report progress.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    HttpClient client;
    QString saved;
    // The answer is a word; one that runs on is no answer, and is not read
    // to its end.
    bool tooLarge = false;
    const auto watch = [&](const DownloadProgress& p) {
        if (p.done > kMaxSuggestionAnswerBytes || p.total > kMaxSuggestionAnswerBytes) {
            tooLarge = true;
            return false;
        }
        return progress ? progress(p) : true;
    };
    const HttpResponse response = client.download(
        SuggestionRequestUrl(suggestion), scratch.path(), watch, &saved, QStringLiteral("answer"));
    if (tooLarge) {
        LogError(QStringLiteral("The answer to the suggestion is larger than %1 bytes; it was not read")
                     .arg(kMaxSuggestionAnswerBytes));
        return false;
    }
    if (!response.ok || saved.isEmpty())
        return false;
    QFile answer(saved);
    if (!answer.open(QIODevice::ReadOnly))
        return false;
    // Two characters decide; a huge answer is not read whole.
    return SuggestionAccepted(response.status, answer.read(16));
}

} // namespace velmora
