// The web pages the launcher opens: the suite's home page and its social pages.
#include "suite_pages.h"

#include "common/endpoints.h"
#include "common/settings.h"

namespace velmora {

QString HomePageAddress()
{
    QString site = Endpoint(QLatin1String(endpoint::HomePage));
    while (site.endsWith(u'/'))
        site.chop(1);
    const bool romanian = GetSelectedLanguage() == QLatin1String("Romanian");
    return site + (romanian ? QStringLiteral("/ro/") : QStringLiteral("/"));
}

QString FacebookPageAddress()
{
    return Endpoint(QLatin1String(endpoint::FacebookPage));
}

QString TwitterPageAddress()
{
    return Endpoint(QLatin1String(endpoint::TwitterPage));
}

} // namespace velmora
