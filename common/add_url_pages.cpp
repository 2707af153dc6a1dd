// The search engines' add-URL pages that Dunmere opens.
#include "add_url_pages.h"

#include "common/endpoints.h"

namespace velmora {

namespace {

// One row of the table: entry is matched exactly against the selected entry, endpointKey names the
// endpoints.ini key that holds the host, path is appended to that host, and takesAddress decides
// whether the typed address is added as a query.
struct AddUrlPage
{
    QString entry;
    const char* endpointKey;
    QString path;
    bool takesAddress;
};

// In the order the selected entry is compared.
const AddUrlPage kPages[] = {
    { QStringLiteral("Google.com"), endpoint::AddUrlGoogle, QStringLiteral("/addurl"), true },
    { QStringLiteral("Bing.com"), endpoint::AddUrlBing, QStringLiteral("/webmaster/SubmitSitePage.aspx"),
        false },
    { QStringLiteral("Yahoo.com"), endpoint::AddUrlYahoo, QStringLiteral("/submit"), false },
    { QStringLiteral("WhatUSeek.com"), endpoint::AddUrlWhatUSeek, QStringLiteral("/addurl.shtml"), false },
    { QStringLiteral("Okidoki.com"), endpoint::AddUrlOkidoki, QStringLiteral("/addurl"), false },
};

} // namespace

QString AddUrlPageAddress(const QString& entry, const QString& address)
{
    for (const AddUrlPage& page : kPages) {
        if (page.entry != entry)
            continue;
        QString host = Endpoint(QLatin1String(page.endpointKey));
        while (host.endsWith(u'/'))
            host.chop(1);
        if (!page.takesAddress)
            return host + page.path;
        return host + page.path + QStringLiteral("?q=http://") + address + QStringLiteral("&dq=");
    }
    return {};
}

} // namespace velmora
