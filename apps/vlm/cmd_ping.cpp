// vlm ping and vlm indexnow: tell search engines about a sitemap or changed pages.
#include <QUrl>

#include "common/endpoints.h"
#include "common/http_client.h"
#include "common/index_now.h"
#include "common/printable_text.h"
#include "common/sitemap_ping.h"
#include "vlm_command.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

const char kPingUsage[] = "ping [--engine NAME]... SITEMAP_ADDRESS";
const char kIndexNowUsage[] = "indexnow --key KEY --host HOST [--key-location URL] URL...";

int Usage(const char* text)
{
    vlm::Err(u"usage: vlm "_s + QLatin1String(text) + u'\n');
    return vlm::Usage;
}

// The ping list's order, which is also the order of the output lines.
const QStringList kPingRows { u"Google"_s, u"Yahoo"_s, u"Bing"_s, u"Ask"_s, u"Moreover"_s };

int Ping(const QStringList& args)
{
    QStringList engines;
    QString address;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Engine names match case-insensitively and are kept in the list's spelling, once each;
        // e.g. --engine bing --engine BING keeps one Bing.
        if (args[i] == u"--engine") {
            if (++i == args.size())
                return Usage(kPingUsage);
            const auto known = std::find_if(kPingRows.begin(), kPingRows.end(),
                [&](const QString& row) { return row.compare(args[i], Qt::CaseInsensitive) == 0; });
            if (known == kPingRows.end()) {
                vlm::Err(PrintableText(args[i]) + u": no such engine; one of "_s + kPingRows.join(u", "_s)
                    + u'\n');
                return vlm::Usage;
            }
            if (!engines.contains(*known))
                engines.append(*known);
        } else if (args[i].startsWith(u"--") || !address.isEmpty()) {
            return Usage(kPingUsage);
        } else {
            address = args[i];
        }
    }
    if (address.isEmpty())
        return Usage(kPingUsage);
    // The requests put "http://" in front themselves.
    if (address.startsWith(u"http://", Qt::CaseInsensitive))
        address = address.mid(7);
    // No --engine means every engine; chosen engines are put back in list order, so the output
    // follows kPingRows whatever order they were named in.
    if (engines.isEmpty())
        engines = kPingRows;
    else
        std::sort(engines.begin(), engines.end(),
            [](const QString& a, const QString& b) { return kPingRows.indexOf(a) < kPingRows.indexOf(b); });

    HttpClient client;
    PreparePingClient(client);
    bool failed = false;
    for (const QString& caption : std::as_const(engines)) {
        // Each caption comes from kPingRows, and FindPingEngine's result is dereferenced, so every
        // name in that list must be a known engine.
        const PingResult result = SendPing(client, PingRequestUrl(*FindPingEngine(caption), address));
        QString line = caption + u'\t';
        switch (result.outcome) {
        // Only a failure sets the failing exit code; a ping without a status is printed but does
        // not fail the command.
        case PingOutcome::Success:
            line += u"ok\tHTTP 200"_s;
            break;
        case PingOutcome::NoStatus:
            line += u"no status\t"_s + PrintableText(result.reason);
            break;
        case PingOutcome::Failure:
            line += u"failed\t"_s + PrintableText(result.reason);
            failed = true;
            break;
        }
        vlm::Out(line + u'\n');
    }
    return failed ? vlm::Failed : vlm::Ok;
}

int IndexNow(const QStringList& args)
{
    QString key;
    QString host;
    QString keyLocation;
    QStringList urls;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--key" || arg == u"--host" || arg == u"--key-location") {
            if (++i == args.size())
                return Usage(kIndexNowUsage);
            (arg == u"--key" ? key : arg == u"--host" ? host : keyLocation) = args[i];
        } else if (arg.startsWith(u"--")) {
            return Usage(kIndexNowUsage);
        } else if (arg.trimmed().isEmpty()) {
            vlm::Err(u"An empty address cannot be submitted.\n"_s);
            return Usage(kIndexNowUsage);
        } else {
            urls.append(arg);
        }
    }
    if (key.isEmpty() || host.isEmpty() || urls.isEmpty())
        return Usage(kIndexNowUsage);
    // The key is validated before any request is made.
    if (!IsValidIndexNowKey(key)) {
        vlm::Err(IndexNowProblemText(IndexNowProblem::InvalidKey, {}) + u'\n');
        return vlm::Failed;
    }
    // Without --key-location, one is built from the first address's scheme, https when it has
    // none, and from --host.
    if (keyLocation.isEmpty()) {
        const QUrl first(urls.constFirst());
        QUrl site;
        site.setScheme(first.scheme().isEmpty() ? u"https"_s : first.scheme());
        site.setHost(host);
        keyLocation = IndexNowKeyLocation(site, key);
    }

    HttpClient client;
    PrepareIndexNowClient(client);
    const QString endpoint = Endpoint(QLatin1String(endpoint::IndexNow));
    bool failed = false;
    // One submission takes at most so many addresses; more go in further ones.
    for (qsizetype start = 0; start < urls.size(); start += kIndexNowUrlLimit) {
        const QStringList part = urls.mid(start, kIndexNowUrlLimit);
        const IndexNowResult result = SubmitIndexNow(client, endpoint, host, key, keyLocation, part);
        if (result.ok()) {
            vlm::Out(u"IndexNow\tok\tHTTP %1\t%2 addresses\n"_s.arg(result.status).arg(result.sent));
        } else {
            vlm::Out(u"IndexNow\tfailed\t"_s
                + PrintableText(IndexNowProblemText(result.problem, result.detail)) + u'\n');
            failed = true;
        }
    }
    return failed ? vlm::Failed : vlm::Ok;
}

const vlm::Registration ping({ "ping", kPingUsage, false, &Ping });
const vlm::Registration indexnow({ "indexnow", kIndexNowUsage, false, &IndexNow });

} // namespace
