// How well the fill puts profile values where a person would, over the form
// corpus in tests/fixtures/forms, with and without the smart pass (a page's
// "next" lists the buttons that show each further step of a form in steps; the
// bench clicks each and fills again, as the user does); then the
// smart pass's time inside two pages of 5,000 fields. Needs the browser, so it
// runs its own QApplication.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 bin/smart_fill_bench [-v]
//   [--timing-only | --corpus-only]
//   [CORPUS_DIR]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QUrl>
#include <QWebEnginePage>

#include "browser/fill_engine.h"
#include "support/form_corpus.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

using test::CorpusScore;

void Print(const char* what, const CorpusScore& s)
{
    std::printf("%-16s right %3d / %3d (%.1f %%)   missed %3d   wrong %3d of %3d fields (%.1f %%)\n", what,
        s.right, s.expected, 100.0 * s.right / std::max(1, s.expected), s.missed, s.wrong, s.fields,
        100.0 * s.wrong / std::max(1, s.fields));
}

// 5,000 fields that the fixed plan does not know, each with its own label,
// half of them inside tables, so the smart pass looks at every one.
QString LargePage()
{
    QString html = u"<!DOCTYPE html><html><body>"_s;
    const char16_t* labels[] = { u"Site title", u"Your e-mail", u"Description", u"Favourite colour", u"Tags",
        u"Phone", u"Town", u"Reciprocal link", u"Notes", u"Homepage" };
    for (int f = 0; f < 50; ++f) {
        html += u"<form><table>"_s;
        for (int i = 0; i < 100; ++i) {
            const int n = f * 100 + i;
            // Every label differs, so no per-run memory of a text helps.
            const QString label = QString::fromUtf16(labels[n % 10]) + u' ' + QString::number(n);
            if (n % 2)
                html += u"<tr><td>%1</td><td><input name=\"q%2x\"></td></tr>"_s.arg(label).arg(n);
            else
                html += u"<tr><td><label for=\"i%2\">%1</label><input id=\"i%2\" name=\"z%2y\"></td></tr>"_s
                            .arg(label)
                            .arg(n);
        }
        html += u"</table></form>"_s;
    }
    return html + u"</body></html>"_s;
}

// 5,000 fields as a large real page has them: a submission form of eight
// fields (six with a profile meaning, a captcha and a reciprocal link), a
// search box, and an order sheet of 4,991 fields whose labels mean nothing
// to the profile, laid out in divs and fieldsets with labels of all kinds.
QString SparsePage()
{
    QString html = u"<!DOCTYPE html><html><body><div id=\"top\">"
                   "<form role=\"search\"><input name=\"q\" placeholder=\"Search\"></form></div>"
                   "<div class=\"main\"><form id=\"submit\"><h2>Suggest a site</h2>"_s;
    const char16_t* own[][2] = { { u"Site title", u"f_title" }, { u"Address of the site", u"f_url" },
        { u"Your e-mail", u"f_mail" }, { u"Short description", u"f_desc" }, { u"Keywords", u"f_kw" },
        { u"Your name", u"f_who" }, { u"Reciprocal link", u"f_recip" }, { u"Security code", u"f_code" } };
    for (const auto& f : own)
        html += u"<div class=\"row\"><label for=\"%2\">%1</label><input id=\"%2\" name=\"%2\"></div>"_s.arg(
            QString::fromUtf16(f[0]), QString::fromUtf16(f[1]));
    html += u"</form><form id=\"order\">"_s;
    const char16_t* labels[] = { u"Quantity", u"Shoe size", u"Favourite colour", u"Order number", u"Seat",
        u"Preferred day", u"Gift wrap", u"Delivery date", u"Engraving text", u"Comment" };
    const char16_t* names[] = { u"qty[%1]", u"size_%1", u"colour-%1", u"order%1", u"seatNo%1", u"day_%1",
        u"wrap%1", u"deliveryDate%1", u"engrave[%1]", u"note_%1" };
    for (int n = 0; n < 4991; ++n) {
        if (n % 100 == 0)
            html += u"%1<fieldset><legend>Item %2</legend>"_s.arg(n ? u"</fieldset>"_s : QString())
                        .arg(n / 100 + 1);
        const QString label = QString::fromUtf16(labels[n % 10]) + u' ' + QString::number(n);
        const QString name = QString::fromUtf16(names[(n / 10) % 10]).arg(n);
        switch (n % 4) {
        case 0: // <label for>
            html += u"<div class=\"row\"><label for=\"o%2\">%1</label><input id=\"o%2\" name=\"%3\"></div>"_s
                        .arg(label, QString::number(n), name);
            break;
        case 1: // a wrapping label
            html += u"<div class=\"row\"><label>%1 <input name=\"%2\"></label></div>"_s.arg(label, name);
            break;
        case 2: // text before the field in its container
            html += u"<div class=\"row\"><span>%1</span> <input name=\"%2\"></div>"_s.arg(label, name);
            break;
        default: // a table cell before the field's
            html += u"<table><tr><td>%1</td><td><input name=\"%2\"></td></tr></table>"_s.arg(label, name);
            break;
        }
    }
    return html + u"</fieldset></form></div></body></html>"_s;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Fills a freshly loaded copy of the page 15 times, as a user meets it: laid
// out, nothing typed yet. Prints the medians of the smart pass, its parts
// and the whole run, and the number of smart fills.
void TimeLargePage(const char* what, const QString& html, const QJsonObject& values)
{
    QWebEnginePage page;
    std::vector<double> totalMs;
    QMap<QString, std::vector<double>> parts;
    int fills = -1;
    for (int run = 0; run < 15; ++run) {
        QEventLoop loop;
        QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
        page.setHtml(html, QUrl(u"http://bench.test/"_s));
        loop.exec();
        const FillTrace trace = AutoFillPageAndWait(&page, WebsiteFillPlan(),
            test::CorpusProfile(WebsiteFillPlan(), values, true), quint32(run), {}, 60000);
        for (auto it = trace.pageMsByPrimitive.begin(); it != trace.pageMsByPrimitive.end(); ++it)
            parts[it.key()].push_back(it.value());
        totalMs.push_back(trace.pageMs);
        fills = int(trace.smartFills.size());
    }
    std::vector<double> smart = parts.value(u"smart"_s);
    std::sort(smart.begin(), smart.end());
    if (smart.empty())
        smart.push_back(0);
    std::sort(totalMs.begin(), totalMs.end());
    std::printf(
        "%s: smart pass median %.1f ms (min %.1f, max %.1f); whole run median %.1f ms (min %.1f, max %.1f); "
        "%d smart fills\n",
        what, Median(smart), smart.front(), smart.back(), Median(totalMs), totalMs.front(), totalMs.back(),
        fills);
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if (it.key() != u"smart"_s)
            std::printf("  %-16s median %.1f ms\n", qPrintable(it.key()), Median(it.value()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool verbose = false;
    bool corpusRun = true;
    bool timingRun = true;
    QString corpus = QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/forms");
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == u"-v"_s)
            verbose = true;
        else if (QString::fromLocal8Bit(argv[i]) == u"--timing-only"_s)
            corpusRun = false;
        else if (QString::fromLocal8Bit(argv[i]) == u"--corpus-only"_s)
            timingRun = false;
        else
            corpus = QString::fromLocal8Bit(argv[i]);
    }
    const QJsonObject manifest = test::ReadCorpusManifest(corpus);
    if (manifest.isEmpty()) {
        std::fprintf(stderr, "cannot read %s/manifest.json\n", qPrintable(corpus));
        return 1;
    }
    if (corpusRun) {
        const QDir dir(corpus);
        const auto urlOf
            = [&dir](const QString& file) { return QUrl::fromLocalFile(dir.absoluteFilePath(file)); };
        QWebEnginePage page;
        const auto score = [&](bool smart, const QString& batch = {}) {
            const CorpusScore s = test::ScoreCorpus(page, manifest, { smart, false, batch, urlOf });
            for (const QString& problem : s.problems + s.unread)
                std::fprintf(stderr, "%s\n", qPrintable(problem));
            if (verbose)
                for (const QString& line : s.verdicts)
                    std::printf("  %s\n", qPrintable(line));
            return s;
        };
        std::printf("corpus: %d pages\n", int(manifest.value(u"pages"_s).toArray().size()));
        if (verbose)
            std::printf("fixed plan only:\n");
        const CorpusScore fixed = score(false);
        if (verbose)
            std::printf("with smart fill:\n");
        const CorpusScore smart = score(true);
        Print("fixed plan", fixed);
        Print("smart fill", smart);
        std::vector<double> ms = smart.smartMs;
        std::sort(ms.begin(), ms.end());
        if (!ms.empty())
            std::printf(
                "smart pass per corpus page: median %.1f ms, max %.1f ms\n", ms[ms.size() / 2], ms.back());
        // Batch by batch, as they were added.
        QStringList batches;
        for (const QJsonValue& p : manifest.value(u"pages"_s).toArray()) {
            const QString batch = p.toObject().value(u"batch"_s).toString();
            if (!batch.isEmpty() && !batches.contains(batch))
                batches.append(batch);
        }
        for (const QString& batch : batches) {
            std::printf("batch %s:\n", qPrintable(batch));
            Print("  fixed plan", score(false, batch));
            Print("  smart fill", score(true, batch));
        }
    }

    if (!timingRun)
        return 0;
    // The whole run's time in the page, and the smart pass's share of it.
    const QJsonObject values = manifest.value(u"profiles"_s).toObject().value(u"website"_s).toObject();
    // The realistic page first: the 3,500 fills leave the engine much
    // garbage to collect, which would land in the next page's runs.
    TimeLargePage("5,000 fields, 6 of the profile", SparsePage(), values);
    TimeLargePage("5,000 labelled fields", LargePage(), values);
    return 0;
}
