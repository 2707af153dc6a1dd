// The toolbar rank: checksum, probe and lookup.
#include "page_rank.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include "endpoints.h"
#include "guarded.h"
#include "http_client.h"

namespace velmora {

namespace {

// The prefix the service writes before the rank digits. ParseRankAnswer deletes every occurrence
// of it, in any letter case, before it reads the digits.
const QString kMarker = QStringLiteral("Rank_1:1:");

// The charset is taken from Content-Type, searched without regard to case: the text after
// "charset=" up to the next ";", trimmed and unquoted. For example, `text/html; charset="UTF-8";
// x` gives UTF-8. With no charset, or one QStringDecoder does not know, the bytes are read as
// Latin-1, which maps each byte to one character.
QString DecodeBody(const HttpResponse& response)
{
    const QByteArray type = response.header("Content-Type");
    const qsizetype at = type.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray charset = type.mid(at + 8);
        const qsizetype end = charset.indexOf(';');
        if (end >= 0)
            charset.truncate(end);
        charset = charset.trimmed();
        // The size test keeps a lone quote from counting as both the opening and the closing
        // quote.
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(response.body);
    }
    return QString::fromLatin1(response.body);
}

// Percent-encodes every byte of the UTF-8 text except letters, digits and the
// characters in `keep`. "&", "=", "+", "#" and "%" are always encoded so the
// address arrives whole as one parameter value.
QString PercentEncode(const QString& text, const QByteArray& keep)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(keep));
}

QString EncodeRankAddress(const QString& normalized)
{
    static const QString scheme = QStringLiteral("http://");
    const QString rest = normalized.mid(scheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    const QString host = slash < 0 ? rest : rest.left(slash);
    const QString tail = slash < 0 ? QString() : rest.mid(slash);
    const qsizetype question = tail.indexOf(u'?');
    const QString path = question < 0 ? tail : tail.left(question);
    QString encoded = scheme + host + PercentEncode(path, "/:@!$'()*,;");
    if (question >= 0)
        encoded += u'?' + PercentEncode(tail.mid(question + 1), "/?:@!$'()*,;");
    return encoded;
}

} // namespace

// Redirects are followed and the agent is the program's own name. A transport failure is described
// by DescribeFailure. Status 401 is accepted alongside 200; every other status becomes a message
// that names it.
QString ProbeFailure(const QString& address, int timeoutSeconds)
{
    HttpClient client;
    client.setTimeout(timeoutSeconds);
    client.setUserAgent(QCoreApplication::applicationName());
    client.setFollowRedirects(true);
    const HttpResponse response = client.getStatus(address);
    if (!response.ok)
        return DescribeFailure(response);
    if (response.status == 200 || response.status == 401)
        return {};
    return QStringLiteral("answers with status %1, not 200 or 401").arg(response.status);
}

bool ProbeUrl(const QString& address, int timeoutSeconds)
{
    return ProbeFailure(address, timeoutSeconds).isEmpty();
}

// A transport failure and any status of 400 or above both give empty text. Callers such as
// LookupRankWith read empty text as no answer.
QString FetchUrl(const QString& address, int timeoutSeconds)
{
    HttpClient client;
    client.setTimeout(timeoutSeconds);
    client.setUserAgent(QStringLiteral("Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)"));
    const HttpResponse response = client.get(address);
    if (!response.ok || response.status >= 400)
        return {};
    return DecodeBody(response);
}

// Mixes the three words in place with nine rounds of subtracting and xor-shifting. The checksum
// sent in every request depends on this exact sequence of shifts and steps, so changing one
// changes every checksum.
void MixTriple(uint32_t& a, uint32_t& b, uint32_t& c)
{
    a -= b;
    a -= c;
    a ^= (c >> 13);
    b -= c;
    b -= a;
    b ^= (a << 8);
    c -= a;
    c -= b;
    c ^= (b >> 13);
    a -= b;
    a -= c;
    a ^= (c >> 12);
    b -= c;
    b -= a;
    b ^= (a << 16);
    c -= a;
    c -= b;
    c ^= (b >> 5);
    a -= b;
    a -= c;
    a ^= (c >> 3);
    b -= c;
    b -= a;
    b ^= (a << 10);
    c -= a;
    c -= b;
    c ^= (b >> 15);
}

// Only the low byte of each UTF-16 unit is hashed. The text is read 12 characters per round as
// three little-endian words, then the length goes into c, and the 0 to 11 leftover characters are
// folded into a, b and c before a last mix.
QString PageRankChecksum(const QString& text)
{
    const qsizetype n = text.size();
    auto k = [&](qsizetype i) { return uint32_t(text.at(i).unicode() & 0xFF); };
    // Example: the characters "abcd" give the word 0x64636261, with the first character in the
    // lowest byte.
    auto word = [&](qsizetype i) { return k(i) | k(i + 1) << 8 | k(i + 2) << 16 | k(i + 3) << 24; };

    uint32_t a = 0x9E3779B9, b = 0x9E3779B9, c = 0xE6359A60;
    qsizetype pos = 0;
    for (; n - pos >= 12; pos += 12) {
        a += word(pos);
        b += word(pos + 4);
        c += word(pos + 8);
        MixTriple(a, b, c);
    }
    // Added after the full blocks, so the whole length goes in, not just the leftover count.
    c += uint32_t(n);
    const qsizetype r = n - pos;
    // The low byte of c is reserved for the length.
    for (qsizetype i = r - 1; i >= 0; --i) {
        const uint32_t byte = k(pos + i);
        if (i >= 8)
            c += byte << (8 * (i - 7));
        else if (i >= 4)
            b += byte << (8 * (i - 4));
        else
            a += byte << (8 * i);
    }
    MixTriple(a, b, c);
    // The result is c as unsigned decimal after "6".
    return u'6' + QString::number(c);
}

QString NormalizeRankAddress(const QString& address)
{
    static const QString scheme = QStringLiteral("http://");
    QString rest = address;
    const qsizetype at = rest.indexOf(scheme, 0, Qt::CaseSensitive);
    if (at >= 0)
        rest.remove(at, scheme.size());
    if (!rest.contains(u'/'))
        rest += u'/';
    return scheme + rest;
}

// The checksum covers "info:" plus the normalized address before encoding, while q carries the
// encoded form. Trailing slashes are cut from the host so the path joins it with a single "/".
QString PageRankRequestUrl(const QString& site)
{
    const QString normalized = NormalizeRankAddress(site);
    QString host = Endpoint(QLatin1String(endpoint::PageRankHost));
    while (host.endsWith(u'/'))
        host.chop(1);
    return host
        + QStringLiteral("/tbr?client=navclient-auto&features=Rank&ch=%1&q=%2")
              .arg(PageRankChecksum(QStringLiteral("info:") + normalized),
                  QStringLiteral("info:") + EncodeRankAddress(normalized));
}

QString PageRankQuery(const QString& site, int timeoutSeconds)
{
    return FetchUrl(PageRankRequestUrl(site), timeoutSeconds);
}

// After the marker is removed, at least two characters must remain and the first must be a digit.
// "10" is taken only when followed by the end of the text or a non-digit, so "105" reads as rank 1
// and "7\n" reads as "7".
std::optional<QString> ParseRankAnswer(const QString& answer)
{
    QString rest = answer;
    rest.remove(kMarker, Qt::CaseInsensitive);
    // A lone character cannot be told apart from a cut answer: no rank.
    if (rest.size() < 2 || rest.at(0) < u'0' || rest.at(0) > u'9')
        return std::nullopt;
    // Ten is the one rank with two digits; its first digit alone would read 1.
    if (rest.startsWith(QStringLiteral("10")) && (rest.size() == 2 || rest.at(2) < u'0' || rest.at(2) > u'9'))
        return QStringLiteral("10");
    return rest.left(1);
}

// The probe runs first, so a site that does not answer never reaches either provider; its message
// is prefixed with the address. The Open PageRank outcome is returned unchanged. The toolbar text
// must convert to an integer from 0 to 10.
RankOutcome LookupRankWith(RankProvider provider, const QString& address, int timeoutSeconds)
{
    if (const QString failure = ProbeFailure(address, timeoutSeconds); !failure.isEmpty())
        return { std::nullopt, address + QStringLiteral(": ") + failure };
    if (provider == RankProvider::OpenPageRank)
        return OpenPageRankLookup(address, timeoutSeconds);
    const QString answer = PageRankQuery(address, timeoutSeconds);
    if (answer.isEmpty())
        return { std::nullopt, QStringLiteral("No answer from the page-rank service") };
    const std::optional<QString> text = ParseRankAnswer(answer);
    bool ok = false;
    const int rank = text ? text->toInt(&ok) : 0;
    if (!ok || rank < 0 || rank > 10)
        return { std::nullopt, QStringLiteral("The page-rank answer holds no rank") };
    return { rank, {} };
}

// The toolbar path drops the error of LookupRankWith. The Open PageRank path runs its own probe so
// that only the service's failures are logged, never a site's failure to answer.
std::optional<int> LookupRank(const QString& address, int timeoutSeconds)
{
    const RankProvider provider = ReadPageRankSettings().provider;
    if (provider == RankProvider::OpenPageRank) {
        // The probe is not the service's failure: a site that does not
        // answer is skipped silently, as with the toolbar query.
        if (!ProbeUrl(address, timeoutSeconds))
            return std::nullopt;
        const RankOutcome outcome = OpenPageRankLookup(address, timeoutSeconds);
        if (!outcome.rank)
            LogError(QStringLiteral("Live page rank of %1: %2").arg(address, outcome.error));
        return outcome.rank;
    }
    return LookupRankWith(RankProvider::Toolbar, address, timeoutSeconds).rank;
}

// Example: 6 gives "6/10".
QString LiveRankText(int rank)
{
    return QString::number(rank) + QStringLiteral("/10");
}

} // namespace velmora
