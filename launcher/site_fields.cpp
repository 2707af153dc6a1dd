// What the add and suggest dialogs share: the language names and the live page-rank display.
#include "site_fields.h"

#include <QLabel>
#include <QProgressBar>

#include "common/page_rank.h"

namespace velmora {

QStringList SiteLanguageNames()
{
    // Adjacent literals join before the split, so "Min " and "Nan" form the single name "Min Nan";
    // each '|' separates one entry.
    return QStringLiteral(
        "Afrikaans|Albanian|Arabic|Armenian|Awadhi|Azerbaijani|Balochi|Belarusian|Bengali|Bhojpuri|Burgarian|"
        "Burmese|Catalan|Czeh|Danish|Dutch|English|Finnish|French|Gan|Georgian|German|Gikuyu|Greek|Guarani|"
        "Gujarati|Haitian|Hakka|Hausa|Hebrew|Hindi-Urdu|Hungarian|Italian|Italian|Japanese|Javanese|Kannada|"
        "Kanuri|Kazakh|Khmer|Kongo|Korean|Kurdish|Lao-Isan|Lithuanian|Maithili|Malay|Malayalam|Mandarin|"
        "Mandingo|Marathi|Marwari|Mecedonian|Min Bei|Min "
        "Nan|Mongolian|Neapolitan|Nepali|Nhili|Norwegian|Oriya|"
        "Pashto|Persian|Polish|Portguese|Punjabi|Rangpuri|Romanian|Russian|Serbo-Croatian|Sindhi|Slovak|"
        "Somali|"
        "Southern "
        "Quechua|Spanish|Sundanese|Swedish|Tagalog|Tamil|Telugu|Thai|Turkish|Turkmen|Ukrainian|Uzbek|"
        "Vietnamese|Wu|Xiang|Youruba|Yue|Zhuang")
        .split(u'|');
}

std::optional<int> ShowLiveRank(const QString& url, QProgressBar* gauge, QLabel* label)
{
    // The range is set before the lookup, so the gauge reads out of 10 even when no rank comes
    // back.
    gauge->setMaximum(10);
    const std::optional<int> rank = LookupRank(url);
    // On failure it returns before touching the value or the label, which keep what they showed.
    if (!rank)
        return std::nullopt;
    gauge->setValue(*rank);
    label->setText(LiveRankText(*rank));
    return rank;
}

void ClearLiveRank(QProgressBar* gauge, QLabel* label)
{
    gauge->setValue(0);
    // The gauge goes back to 0 while its maximum stays as set.
    label->setText(QStringLiteral("-/10"));
}

} // namespace velmora
