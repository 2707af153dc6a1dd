// vlm fill, run by vlm-fill: runs one fill plan once on a page in an offscreen browser and
// prints every form control's final state with the run's trace.

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

#include "browser/fill_engine.h"
#include "browser/page_restrictions.h"
#include "common/printable_text.h"
#include "vlm_command.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The usage text is shared with vlm's own fill command, so both print the same line.
constexpr const char* kUsage = vlm::kFillUsage;

// Prints the reason, then the usage line, to the error stream and returns the usage exit code.
int Usage(const QString& why)
{
    vlm::Err(why + u"\nusage: vlm "_s + QString::fromLatin1(kUsage) + u'\n');
    return vlm::Usage;
}

// VALUES.json is one object: strings are value sources ("AuthorEmail",
// "WebsiteUrl", ...) or the open profile's name under the plan's project key
// ("Project", "Feed", "Product"); arrays are the lists the plan draws from
// ("TitleList", "DescriptionList", "FDescList"). For the engine plan
// "SubmitUrl" stands for the address field, filled in as "http://" + text.
FillProfile ProfileFromJson(const FillPlan& plan, const QJsonObject& json)
{
    FillProfile profile;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString key = it.key();
        // An array fills a profile list only when its key is the plan's title or description list
        // source; any other array is dropped.
        if (it.value().isArray()) {
            QStringList entries;
            for (const QJsonValue& v : it.value().toArray())
                entries.append(v.toString());
            // The emptiness checks keep a JSON key from matching a list source that the plan
            // leaves empty.
            if (!plan.titleListSource.isEmpty() && key == plan.titleListSource)
                profile.titles = entries;
            else if (!plan.descriptionListSource.isEmpty() && key == plan.descriptionListSource)
                profile.descriptions = entries;
            continue;
        }
        // Values that are not strings, such as numbers or booleans, read as empty text here.
        const QString text = it.value().toString();
        if (!plan.projectSource.isEmpty() && key == plan.projectSource)
            profile.project = text;
        else
            profile.values.insert(key, text);
    }
    const QString address = QString::fromUtf16(FillSource::SubmitAddress);
    if (plan.usesSource(address) && !profile.values.contains(address) && json.contains(u"SubmitUrl"_s))
        profile.values.insert(address, u"http://"_s + json.value(u"SubmitUrl"_s).toString());
    return profile;
}

// Turns the renderer's end status into the phrase used in the load error; the final return covers
// a status outside the four handled.
QString RendererEnd(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return u"it exited with code %1"_s.arg(exitCode);
    case QWebEnginePage::AbnormalTerminationStatus:
        return u"it failed with code %1"_s.arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return u"it crashed"_s;
    case QWebEnginePage::KilledTerminationStatus:
        return u"it was killed"_s;
    }
    return u"code %1"_s.arg(exitCode);
}

// The load shares the fill's time-out; a renderer that ends never finishes
// the load, so that is waited for too.
bool LoadPage(QWebEnginePage& page, const QUrl& url, int timeoutMs, QString& error)
{
    // All three handlers quit the same loop, so whichever comes first of load end, renderer end or
    // time-out ends the wait.
    QEventLoop loop;
    bool finished = false, ok = false;
    QString rendererEnd;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        finished = true;
        ok = success;
        loop.quit();
    });
    QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop,
        [&](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
            rendererEnd = RendererEnd(status, exitCode);
            loop.quit();
        });
    // The timer's context is the loop, so it is not called once the loop is gone.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    page.load(url);
    loop.exec();
    // The checks run in priority order; e.g. a load that finished with success false and no
    // renderer end gives the third message.
    if (!rendererEnd.isEmpty())
        error = u"The browser's renderer process ended while the page loaded (%1)."_s.arg(rendererEnd);
    else if (!finished)
        error = u"The page did not finish loading within %1 s."_s.arg(timeoutMs / 1000.0);
    else if (!ok)
        error = u"The page could not be loaded."_s;
    // True only when no renderer ended and the load finished with success.
    return rendererEnd.isEmpty() && finished && ok;
}

int Run(const QStringList& args)
{
    QString planId, valuesPath, pageArg;
    // Without --seed the seed comes from the clock; the output's seed field records it, and that
    // number can be passed back with --seed.
    quint32 seed = ClockSeed();
    bool smart = false;
    int timeoutMs = 30000;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option whose value is missing skips its own branch and reaches the "--" branch, which
        // reports it as incomplete.
        const bool hasNext = i + 1 < args.size();
        if (a == u"--plan"_s && hasNext) {
            planId = args[++i];
        } else if (a == u"--values"_s && hasNext) {
            valuesPath = args[++i];
        } else if (a == u"--seed"_s && hasNext) {
            bool ok = false;
            seed = args[++i].toUInt(&ok);
            if (!ok)
                return Usage(u"--seed needs a whole number from 0 to 4294967295."_s);
        } else if (a == u"--timeout"_s && hasNext) {
            bool ok = false;
            const double seconds = args[++i].toDouble(&ok);
            // Written so that "nan" fails it too.
            if (!ok || !(seconds > 0 && seconds <= 3600))
                return Usage(u"--timeout needs a number of seconds above 0 and at most 3600."_s);
            // E.g. --timeout 2.5 gives 2500 ms; the 3600 s ceiling gives at most 3,600,000 ms,
            // well inside int.
            timeoutMs = int(seconds * 1000);
        } else if (a == u"--smart"_s) {
            smart = true;
        } else if (a.startsWith(u"--"_s)) {
            return Usage(u"Unknown or incomplete option "_s + PrintableText(a) + u'.');
        } else if (pageArg.isEmpty()) {
            pageArg = a;
        } else {
            return Usage(u"Only one page can be filled."_s);
        }
    }
    // The plan and the required arguments are checked only after the whole argument list is read,
    // so option errors are reported first.
    const FillPlan* plan = FillPlanById(planId);
    if (!plan)
        return Usage(u"--plan must be website, feed, pad or engine."_s);
    if (valuesPath.isEmpty() || pageArg.isEmpty())
        return Usage(u"Both --values and a page are needed."_s);

    QFile file(valuesPath);
    if (!file.open(QIODevice::ReadOnly)) {
        vlm::Err(u"Cannot read \"%1\": %2\n"_s.arg(PrintableText(valuesPath), file.errorString()));
        return vlm::Failed;
    }
    QJsonParseError parseError;
    const QJsonDocument valuesDoc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // This check rejects both JSON that fails to parse and a document whose top level is an array.
    if (!valuesDoc.isObject()) {
        vlm::Err(
            u"\"%1\" is not a JSON object: %2\n"_s.arg(PrintableText(valuesPath), parseError.errorString()));
        return vlm::Failed;
    }
    FillProfile profile = ProfileFromJson(*plan, valuesDoc.object());
    profile.smart = smart;

    // An existing local path takes precedence over reading the argument as an address, so a file
    // whose name looks like a host is loaded from disk.
    const QFileInfo local(pageArg);
    const QUrl url
        = local.exists() ? QUrl::fromLocalFile(local.absoluteFilePath()) : QUrl::fromUserInput(pageArg);
    if (!url.isValid())
        return Usage(u"\"%1\" is neither a file nor an address."_s.arg(PrintableText(pageArg)));

    QWebEnginePage page;
    RestrictPage(&page);
    QString error;
    if (!LoadPage(page, url, timeoutMs, error)) {
        vlm::Err(u"%1: %2\n"_s.arg(PrintableText(url.toString()), error));
        return vlm::Failed;
    }

    QJsonArray messages;
    // The fill's messages are gathered in order for the output, and the same time-out bounds the
    // fill as bounded the load.
    const FillTrace trace = AutoFillPageAndWait(
        &page, *plan, profile, seed, [&](const QString& m) { messages.append(m); }, timeoutMs);
    // A page that did not answer the fill, or has no renderer left, is given
    // up once: its controls are not waited for a second time.
    const bool silent
        = trace.outcome == FillTrace::Outcome::PageHung || trace.outcome == FillTrace::Outcome::RendererGone;
    // The controls field is null in the output when the fill hung or lost its renderer.
    const QJsonValue controls = silent ? QJsonValue() : QJsonValue(ReadFormControlsAndWait(&page, timeoutMs));

    // The seed goes in as a double because a JSON value has no unsigned type; every 32-bit value
    // is exact in a double.
    const QJsonObject out { { u"page"_s, url.toString() }, { u"plan"_s, plan->id },
        { u"seed"_s, double(seed) }, { u"messages"_s, messages }, { u"controls"_s, controls },
        { u"trace"_s, trace.toJson(*plan) } };
    // The full report is printed even when the fill failed, before the failure goes to the error
    // stream.
    vlm::Out(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)));
    // Only a failed script, a hung page or a gone renderer fail the command; every other outcome
    // exits Ok.
    if (trace.outcome == FillTrace::Outcome::ScriptFailed || silent) {
        vlm::Err(u"The fill did not run: "_s + PrintableText(trace.error) + u'\n');
        return vlm::Failed;
    }
    return vlm::Ok;
}

// Registers the fill command; its boolean field is true here and in vlm's own fill registration,
// and false in the db, ini, pagerank, probe, ping, indexnow and report ones.
const vlm::Registration registration({ "fill", kUsage, true, Run });

} // namespace
