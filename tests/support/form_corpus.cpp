// Scores a fill over the labelled form corpus: shared by its regression test and the bench.
#include "support/form_corpus.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>

#include "browser/fill_engine.h"

using namespace Qt::StringLiterals;

namespace velmora::test {

namespace {

// Blocks in a local event loop until loadFinished arrives or 30 seconds pass. On a timeout the
// result is false, because only the signal sets ok. The connection is removed afterwards so a
// later load cannot reach this call's finished loop.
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
    // The selector is placed in the script as a JSON string. Encoding a one-element array and
    // stripping its brackets leaves a quoted, escaped literal, so quotes in the selector cannot
    // break the script.
    const QString script
        = u"(function(){var e=document.querySelector(%1);if(!e)return false;e.click();return true;})()"_s.arg(
            QString::fromUtf8(QJsonDocument(QJsonArray { selector }).toJson(QJsonDocument::Compact))
                .mid(1)
                .chopped(1));
    // The script returns true only if an element was found and clicked. The 10-second timer ends
    // the wait when no result comes, leaving clicked false.
    page.runJavaScript(script, [&](const QVariant& result) {
        clicked = result.toBool();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return clicked;
}

// The profile value a meaning stands for, as the run would type it.
QString ValueOf(const FillPlan& plan, const FillProfile& profile, const QString& meaning)
{
    // Finds the meaning in the plan's smart meanings. The chosen-title and chosen-description
    // sources give the first list entry, and any other source gives the profile value under that
    // name. An unknown meaning gives an empty string.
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
    // An empty field never counts as a profile value, so untouched fields are never judged wrong.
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
    // A key starting with "#" matches a control's id without the "#", and any other key matches
    // its name. The first match wins, and no match gives an empty object.
    const bool byId = key.startsWith(u'#');
    for (const QJsonValue& v : controls) {
        const QJsonObject c = v.toObject();
        if (byId ? c.value(u"id"_s).toString() == key.mid(1) : c.value(u"name"_s).toString() == key)
            return c;
    }
    return {};
}

} // namespace

QJsonObject ReadCorpusManifest(const QString& folder)
{
    QFile file(folder + u"/manifest.json"_s);
    // A missing manifest gives an empty object, as does text that is not a JSON object, so the
    // page list is then empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

FillProfile CorpusProfile(const FillPlan& plan, const QJsonObject& json, bool smart)
{
    // Arrays fill the title or description list when their key is the plan's list source and are
    // dropped otherwise. The project source key sets the project, and every other key becomes a
    // text value.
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

// For each page not skipped, the page is loaded, its controls are read before filling, it is
// filled, each "next" selector is clicked and the page filled again, and then every labelled field
// is judged. Pages with no plan or a failed load are listed as problems and are not counted in
// pages.
CorpusScore ScoreCorpus(QWebEnginePage& page, const QJsonObject& manifest, const CorpusRun& run)
{
    CorpusScore total;
    for (const QJsonValue& pv : manifest.value(u"pages"_s).toArray()) {
        const QJsonObject p = pv.toObject();
        if (run.skipPending && p.value(u"pending"_s).toBool())
            continue;
        if (!run.batch.isEmpty() && p.value(u"batch"_s).toString() != run.batch)
            continue;
        const QString file = p.value(u"file"_s).toString();
        const FillPlan* plan = FillPlanById(p.value(u"plan"_s).toString());
        if (!plan) {
            total.problems.append(file + u": no plan "_s + p.value(u"plan"_s).toString());
            continue;
        }
        const FillProfile profile = CorpusProfile(
            *plan, manifest.value(u"profiles"_s).toObject().value(plan->id).toObject(), run.smart);
        if (!Load(page, run.urlOf(file))) {
            total.problems.append(file + u": did not load"_s);
            continue;
        }
        ++total.pages;
        // A value the page wrote itself is not the fill's.
        const QJsonArray before = ReadFormControlsAndWait(&page);
        const FillTrace trace = AutoFillPageAndWait(&page, *plan, profile, 1, {});
        // Smart timing is taken from the first fill only, so the fills of later steps are not
        // timed.
        if (run.smart)
            total.smartMs.push_back(trace.pageMsByPrimitive.value(u"smart"_s));
        // A form in steps shows one at a time: the user goes on and fills again.
        for (const QJsonValue& next : p.value(u"next"_s).toArray()) {
            if (!Click(page, next.toString()))
                total.problems.append(file + u": nothing to click at "_s + next.toString());
            AutoFillPageAndWait(&page, *plan, profile, 1, {});
        }
        const QJsonArray controls = ReadFormControlsAndWait(&page);
        const QJsonObject fields = p.value(u"fields"_s).toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QJsonObject control = FindControl(controls, it.key());
            if (control.isEmpty()) {
                total.unread.append(file + u": no field "_s + it.key());
                continue;
            }
            const QString value = control.value(u"value"_s).toString();
            ++total.fields;
            QString verdict;
            bool wrong = false;
            // A null label means the field should stay empty. It is wrong only if the fill changed
            // it to a profile value, so text the page wrote itself is not blamed on the fill.
            if (it.value().isNull()) {
                const QString was = FindControl(before, it.key()).value(u"value"_s).toString();
                if (value != was && IsProfileValue(profile, value)) {
                    wrong = true;
                    verdict = u"WRONG (should stay empty)"_s;
                }
            } else {
                ++total.expected;
                const QString want = ValueOf(*plan, profile, it.value().toString());
                // A field is right when it equals the wanted value or is a non-empty prefix of it,
                // a text cut short; for example, "tea" for a wanted "tea, herbs". It is wrong when
                // it holds some other profile value, and missed otherwise.
                if (!value.isEmpty() && (value == want || want.startsWith(value))) {
                    ++total.right;
                } else if (IsProfileValue(profile, value)) {
                    wrong = true;
                    verdict = u"WRONG (wanted "_s + it.value().toString() + u')';
                } else {
                    ++total.missed;
                    verdict = u"missed "_s + it.value().toString();
                }
            }
            // Right fields and untouched null fields leave no line. Each verdict line shows at
            // most 40 characters of the value, and wrong ones are also added to wrongFills.
            if (verdict.isEmpty())
                continue;
            const QString line = u"%1 %2: %3 [%4]"_s.arg(file, it.key(), verdict, value.left(40));
            total.verdicts.append(line);
            if (wrong) {
                ++total.wrong;
                total.wrongFills.append(line);
            }
        }
    }
    return total;
}

} // namespace velmora::test
