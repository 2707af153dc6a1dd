// vlm pagerank: the checksum and a live rank lookup.
#include "common/page_rank.h"
#include "common/printable_text.h"
#include "vlm_command.h"

using namespace velmora;

namespace {

// Prints the given usage line to the error stream and returns the usage exit code.
int Usage(const char* text)
{
    vlm::Err(QStringLiteral("usage: vlm ") + QLatin1String(text) + u'\n');
    return vlm::Usage;
}

const char kPageRankUsage[]
    = "pagerank checksum TEXT | pagerank lookup [--provider toolbar|openpagerank] ADDRESS";
const char kProbeUsage[] = "probe ADDRESS";

int PageRank(const QStringList& args)
{
    // checksum takes exactly one text; any first word other than checksum or lookup is a usage
    // error.
    if (args.size() == 2 && args.at(0) == QLatin1String("checksum")) {
        vlm::Out(PageRankChecksum(args.at(1)) + u'\n');
        return vlm::Ok;
    }
    if (args.isEmpty() || args.at(0) != QLatin1String("lookup"))
        return Usage(kPageRankUsage);
    // The provider comes from the saved settings unless --provider is given directly after lookup.
    RankProvider provider = ReadPageRankSettings().provider;
    QStringList rest = args.mid(1);
    // --provider counts only when an address follows it; e.g. lookup --provider toolbar ADDR
    // leaves just ADDR in rest.
    if (rest.size() == 3 && rest.at(0) == QLatin1String("--provider")) {
        const std::optional<RankProvider> chosen = RankProviderFromName(rest.at(1));
        if (!chosen)
            return Usage(kPageRankUsage);
        provider = *chosen;
        rest = rest.mid(2);
    }
    // An option without its value is no address.
    if (rest.size() != 1 || rest.at(0).startsWith(QLatin1String("--")))
        return Usage(kPageRankUsage);
    const QString& text = rest.at(0);

    // The open page-rank provider is asked in a single call and supplies its own error text.
    if (provider == RankProvider::OpenPageRank) {
        const RankOutcome outcome = LookupRankWith(provider, text);
        if (!outcome.rank) {
            vlm::Err(PrintableText(outcome.error) + u'\n');
            return vlm::Failed;
        }
        vlm::Out(QString::number(*outcome.rank) + u'\n');
        return vlm::Ok;
    }

    // The steps of the toolbar lookup, one by one, so a failure can say where it stopped.
    if (const QString failure = ProbeFailure(text); !failure.isEmpty()) {
        vlm::Err(PrintableText(text) + QStringLiteral(": the site fails the probe: ") + PrintableText(failure)
            + u'\n');
        return vlm::Failed;
    }
    const QString answer = PageRankQuery(text);
    // An empty answer counts as no answer, and the error names the request address.
    if (answer.isEmpty()) {
        vlm::Err(PrintableText(PageRankRequestUrl(text))
            + QStringLiteral(": no answer from the page-rank service\n"));
        return vlm::Failed;
    }
    const std::optional<QString> rank = ParseRankAnswer(answer);
    if (!rank) {
        // At most 200 characters of the answer are shown.
        vlm::Err(QStringLiteral("the page-rank answer holds no rank: ")
            + PrintableText(answer.left(200).trimmed()) + u'\n');
        return vlm::Failed;
    }
    vlm::Out(*rank + u'\n');
    return vlm::Ok;
}

int Probe(const QStringList& args)
{
    if (args.size() != 1)
        return Usage(kProbeUsage);
    // Runs the same probe as the toolbar lookup's first step and prints ok when it passes.
    if (const QString failure = ProbeFailure(args.at(0)); !failure.isEmpty()) {
        vlm::Err(PrintableText(args.at(0)) + QStringLiteral(": ") + PrintableText(failure) + u'\n');
        return vlm::Failed;
    }
    vlm::Out(QStringLiteral("ok\n"));
    return vlm::Ok;
}

const vlm::Registration pagerank({ "pagerank", kPageRankUsage, false, &PageRank });
const vlm::Registration probe({ "probe", kProbeUsage, false, &Probe });

} // namespace
