// How well the fill puts profile values where a person would, over the form
// corpus in tests/fixtures/forms, with and without the smart pass (a page's
// "next" lists the buttons that show each further step of a form in steps; the
// bench clicks each and fills again, as the user does); then the
// smart pass's time inside two pages of 5,000 fields. Needs the browser, so it
// runs its own QApplication.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 bin/smart_fill_bench [-v] [--timing-only]
//   [CORPUS_DIR]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

#include "browser/fill_engine.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

struct Score
{
    int expected = 0; // fields a person would fill
    int right = 0;
    int missed = 0;
    int wrong = 0; // fields holding a profile value they should not
    int fields = 0;
    std::vector<double> smartMs; // the smart pass's time on each page
};

bool Load(QWebEnginePage& page, const QUrl& url)
{
    QEventLoop loop;
    bool ok = false;
    const auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    page.load(url);
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

// Clicks the first element the selector finds, as the user would.
bool Click(QWebEnginePage& page, const QString& selector)
{
    QEventLoop loop;
    bool clicked = false;
    const QString script
        = u"(function(){var e=document.querySelector(%1);if(!e)return false;e.click();return true;})()"_s.arg(
            QString::fromUtf8(QJsonDocument(QJsonArray { selector }).toJson(QJsonDocument::Compact))
                .mid(1)
                .chopped(1));
    page.runJavaScript(script, [&](const QVariant& result) {
        clicked = result.toBool();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return clicked;
}

FillProfile ProfileFor(const FillPlan& plan, const QJsonObject& json, bool smart)
{
    FillProfile profile;
    profile.smart = smart;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.value().isArray()) {
            QStringList entries;
            for (const QJsonValue& v : it.value().toArray())
                entries.append(v.toString());
            if (it.key() == plan.titleListSource)
                profile.titles = entries;
            else if (it.key() == plan.descriptionListSource)
                profile.descriptions = entries;
        } else if (it.key() == plan.projectSource) {
            profile.project = it.value().toString();
        } else {
            profile.values.insert(it.key(), it.value().toString());
        }
    }
    if (json.contains(u"SubmitUrl"_s))
        profile.values.insert(QString::fromUtf16(FillSource::SubmitAddress),
            u"http://"_s + json.value(u"SubmitUrl"_s).toString());
    return profile;
}

// The profile value a meaning stands for, as the run would type it.
QString ValueOf(const FillPlan& plan, const FillProfile& profile, const QString& meaning)
{
    for (const SmartMeaning& m : SmartMeanings(plan)) {
        if (m.meaning != meaning)
            continue;
        if (m.source == QString::fromUtf16(FillSource::ChosenTitle))
            return profile.titles.value(0);
        if (m.source == QString::fromUtf16(FillSource::ChosenDescription))
            return profile.descriptions.value(0);
        return profile.values.value(m.source);
    }
    return {};
}

bool IsProfileValue(const FillProfile& profile, const QString& value)
{
    if (value.isEmpty())
        return false;
    // A drawn text cut to a field's length still comes from the profile.
    const auto matches
        = [&](const QString& v) { return !v.isEmpty() && (v == value || v.startsWith(value)); };
    for (const QString& v : profile.values)
        if (matches(v))
            return true;
    for (const QString& v : profile.titles + profile.descriptions)
        if (matches(v))
            return true;
    return false;
}

QJsonObject FindControl(const QJsonArray& controls, const QString& key)
{
    const bool byId = key.startsWith(u'#');
    for (const QJsonValue& v : controls) {
        const QJsonObject c = v.toObject();
        if (byId ? c.value(u"id"_s).toString() == key.mid(1) : c.value(u"name"_s).toString() == key)
            return c;
    }
    return {};
}

Score RunCorpus(const QDir& dir, const QJsonObject& manifest, bool smart, bool verbose)
{
    Score total;
    QWebEnginePage page;
    for (const QJsonValue& pv : manifest.value(u"pages"_s).toArray()) {
        const QJsonObject p = pv.toObject();
        const FillPlan* plan = FillPlanById(p.value(u"plan"_s).toString());
        const FillProfile profile
            = ProfileFor(*plan, manifest.value(u"profiles"_s).toObject().value(plan->id).toObject(), smart);
        const QString file = p.value(u"file"_s).toString();
        if (!Load(page, QUrl::fromLocalFile(dir.absoluteFilePath(file)))) {
            std::fprintf(stderr, "%s: did not load\n", qPrintable(file));
            continue;
        }
        // A value the page wrote itself is not the fill's.
        const QJsonArray before = ReadFormControlsAndWait(&page);
        const FillTrace trace = AutoFillPageAndWait(&page, *plan, profile, 1, {});
        if (smart)
            total.smartMs.push_back(trace.pageMsByPrimitive.value(u"smart"_s));
        // A form in steps shows one at a time: the user goes on and fills again.
        for (const QJsonValue& next : p.value(u"next"_s).toArray()) {
            if (!Click(page, next.toString()))
                std::fprintf(
                    stderr, "%s: nothing to click at %s\n", qPrintable(file), qPrintable(next.toString()));
            AutoFillPageAndWait(&page, *plan, profile, 1, {});
        }
        const QJsonArray controls = ReadFormControlsAndWait(&page);
        const QJsonObject fields = p.value(u"fields"_s).toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QJsonObject control = FindControl(controls, it.key());
            if (control.isEmpty()) {
                std::fprintf(stderr, "%s: no field %s\n", qPrintable(file), qPrintable(it.key()));
                continue;
            }
            const QString value = control.value(u"value"_s).toString();
            ++total.fields;
            QString verdict;
            if (it.value().isNull()) {
                const QString was = FindControl(before, it.key()).value(u"value"_s).toString();
                if (value != was && IsProfileValue(profile, value)) {
                    ++total.wrong;
                    verdict = u"WRONG (should stay empty)"_s;
                }
            } else {
                ++total.expected;
                const QString want = ValueOf(*plan, profile, it.value().toString());
                if (!value.isEmpty() && (value == want || want.startsWith(value))) {
                    ++total.right;
                } else if (IsProfileValue(profile, value)) {
                    ++total.wrong;
                    verdict = u"WRONG (wanted "_s + it.value().toString() + u')';
                } else {
                    ++total.missed;
                    verdict = u"missed "_s + it.value().toString();
                }
            }
            if (verbose && !verdict.isEmpty())
                std::printf("  %-28s %-32s %s  [%s]\n", qPrintable(file), qPrintable(it.key()),
                    qPrintable(verdict), qPrintable(value.left(40)));
        }
    }
    return total;
}

void Print(const char* what, const Score& s)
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
        const FillTrace trace = AutoFillPageAndWait(
            &page, WebsiteFillPlan(), ProfileFor(WebsiteFillPlan(), values, true), quint32(run), {}, 60000);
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
    QString corpus = QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/forms");
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == u"-v"_s)
            verbose = true;
        else if (QString::fromLocal8Bit(argv[i]) == u"--timing-only"_s)
            corpusRun = false;
        else
            corpus = QString::fromLocal8Bit(argv[i]);
    }
    const QDir dir(corpus);
    QFile file(dir.absoluteFilePath(u"manifest.json"_s));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    if (corpusRun) {
        std::printf("corpus: %d pages\n", int(manifest.value(u"pages"_s).toArray().size()));
        if (verbose)
            std::printf("fixed plan only:\n");
        const Score fixed = RunCorpus(dir, manifest, false, verbose);
        if (verbose)
            std::printf("with smart fill:\n");
        const Score smart = RunCorpus(dir, manifest, true, verbose);
        Print("fixed plan", fixed);
        Print("smart fill", smart);
        std::vector<double> ms = smart.smartMs;
        std::sort(ms.begin(), ms.end());
        if (!ms.empty())
            std::printf(
                "smart pass per corpus page: median %.1f ms, max %.1f ms\n", ms[ms.size() / 2], ms.back());
    }

    // The whole run's time in the page, and the smart pass's share of it.
    const QJsonObject values = manifest.value(u"profiles"_s).toObject().value(u"website"_s).toObject();
    // The realistic page first: the 3,500 fills leave the engine much
    // garbage to collect, which would land in the next page's runs.
    TimeLargePage("5,000 fields, 6 of the profile", SparsePage(), values);
    TimeLargePage("5,000 labelled fields", LargePage(), values);
    return 0;
}
