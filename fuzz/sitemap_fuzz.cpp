// Fuzzes the readers of what a web site serves: sitemaps and robots.txt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "common/sitemap_reader.h"

// Whatever the site serves, a sitemap reads as one kind with its entries
// (never more than a sitemap may hold, none empty), or as refused with a
// reason; robots.txt gives only non-empty values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const velmora::SitemapDocument doc = velmora::ParseSitemap(bytes);
    if (doc.kind == velmora::SitemapDocument::Kind::Invalid) {
        if (doc.error.isEmpty() || !doc.locations.isEmpty())
            abort();
    } else {
        if (doc.locations.size() > velmora::kSitemapEntryLimit)
            abort();
        for (const QString& location : doc.locations)
            if (location.isEmpty())
                abort();
    }
    for (const QString& value : velmora::RobotsSitemapLines(bytes))
        if (value.isEmpty() || value.contains(u'\n'))
            abort();
    return 0;
}
