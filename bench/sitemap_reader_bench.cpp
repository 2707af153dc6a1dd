// Benchmarks of sitemap reading and the IndexNow submission document.
#include <benchmark/benchmark.h>

#include "common/index_now.h"
#include "common/sitemap_reader.h"

using namespace velmora;

namespace {

// A sitemap as generators write them: namespace, lastmod, changefreq, and an
// image entry every tenth page.
QByteArray MakeSitemap(int entries)
{
    // The root element declares both the sitemap namespace and the image namespace, so the parser
    // meets prefixed image:image elements as real generators write them.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset "
                     "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                     "xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\">\n";
    for (int i = 0; i < entries; ++i) {
        xml += "  <url>\n    <loc>https://www.example.com/articles/" + QByteArray::number(i)
            + "/a-readable-title-for-the-page</loc>\n    <lastmod>2024-05-01T10:00:00+00:00</lastmod>\n"
              "    <changefreq>weekly</changefreq>\n";
        // The test `i % 10 == 0` puts an image block on entries 0, 10, 20 and so on, so 1,000
        // entries carry 100 image blocks and 50,000 carry 5,000.
        if (i % 10 == 0)
            xml += "    <image:image><image:loc>https://www.example.com/img/" + QByteArray::number(i)
                + ".jpg</image:loc></image:image>\n";
        xml += "  </url>\n";
    }
    return xml + "</urlset>\n";
}

void BM_ParseSitemap(benchmark::State& state)
{
    // The document is built once, before the timed loop, so only ParseSitemap is measured;
    // range(0) is 1000 or 50000 from the Arg list below.
    const QByteArray xml = MakeSitemap(int(state.range(0)));
    for (auto _ : state) {
        const SitemapDocument doc = ParseSitemap(xml);
        // Feeding the result's size to DoNotOptimize keeps the compiler from dropping the parse as
        // unused.
        benchmark::DoNotOptimize(doc.locations.size());
    }
    // The throughput column is computed from iterations times document bytes.
    state.SetBytesProcessed(state.iterations() * xml.size());
    // This counter is the document's size in megabytes of 1e6 bytes, not a rate.
    state.counters["MB"] = double(xml.size()) / 1e6;
}
BENCHMARK(BM_ParseSitemap)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_IndexNowBody(benchmark::State& state)
{
    QStringList urls;
    // The URL list is built once, outside the timed loop, with kIndexNowUrlLimit entries, so each
    // iteration measures only IndexNowBody.
    for (int i = 0; i < kIndexNowUrlLimit; ++i)
        urls.append(
            QStringLiteral("https://www.example.com/articles/%1/a-readable-title-for-the-page").arg(i));
    for (auto _ : state) {
        const QByteArray body
            = IndexNowBody(QStringLiteral("www.example.com"), QStringLiteral("0123456789abcdef"),
                QStringLiteral("https://www.example.com/0123456789abcdef.txt"), urls);
        benchmark::DoNotOptimize(body.size());
    }
}
BENCHMARK(BM_IndexNowBody)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
