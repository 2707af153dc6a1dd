// Runs a fill plan in a page through the fill script and reads back its trace.
#include "browser/fill_engine.h"

#include <memory>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "browser/script_resources.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Builds a trace for a run that never got a usable answer, with ScriptFailed and the given
// message.
FillTrace Failed(const QString& error)
{
    FillTrace trace;
    trace.outcome = FillTrace::Outcome::ScriptFailed;
    trace.error = error;
    return trace;
}

// Builds a trace for a run that was not started, carrying only the reason as its outcome.
FillTrace Skipped(FillTrace::Outcome outcome)
{
    FillTrace trace;
    trace.outcome = outcome;
    return trace;
}

// A run the page never answered: a script of the page may be running without
// end, and what the fill did before it stopped cannot be known.
FillTrace Hung(int timeoutMs)
{
    FillTrace trace;
    trace.outcome = FillTrace::Outcome::PageHung;
    // With filledKnown false, toJson writes null for "filled" instead of a count.
    trace.filledKnown = false;
    // The seconds are timeoutMs / 1000.0, so 60000 gives "60" and 2500 gives "2.5".
    trace.error = u"The page did not answer within %1 s (a script of the page may be running without end); "
                  "what the fill changed before is unknown."_s.arg(QString::number(timeoutMs / 1000.0));
    return trace;
}

// Builds the trace for a renderer that ended before answering; `how` is a phrase from
// TerminationText, such as "crashed (exit code 11)".
FillTrace Gone(const QString& how)
{
    FillTrace trace;
    trace.outcome = FillTrace::Outcome::RendererGone;
    trace.filledKnown = false;
    trace.error
        = u"The page's renderer process %1 before the fill answered; what the fill changed is unknown."_s.arg(
            how);
    return trace;
}

QString TerminationText(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return u"ended"_s;
    case QWebEnginePage::AbnormalTerminationStatus:
        return u"ended abnormally (exit code %1)"_s.arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return u"crashed (exit code %1)"_s.arg(exitCode);
    case QWebEnginePage::KilledTerminationStatus:
        return u"was killed"_s;
    }
    // This return is reached only for a status that no case names.
    return u"ended"_s;
}

// Waits in a local event loop for an asynchronous call on `page` to report,
// giving up after the time-out, or at once when the page's renderer ends (a
// crash, running out of memory, a kill): then nothing will ever answer. The
// state is shared so that a late report lands nowhere harmful.
template <typename T>
T WaitFor(QWebEnginePage* page, const std::function<void(std::function<void(const T&)>)>& start,
    int timeoutMs, T onTimeout, const std::function<T(const QString&)>& onGone)
{
    struct State
    {
        bool done = false;
        T value;
        QEventLoop* loop = nullptr;
    };
    // The state sits on the heap and is held by `finish`, so a report that arrives after WaitFor
    // has returned writes into live memory, not into a finished stack frame.
    auto state = std::make_shared<State>();
    const auto finish = [state](const T& value) {
        // Only the first report counts; for example, a renderer that ends after the result has
        // arrived changes nothing.
        if (state->done)
            return;
        state->done = true;
        state->value = value;
        // The loop pointer is null once WaitFor has returned; a report that comes then only marks
        // the state as done.
        if (state->loop)
            state->loop->quit();
    };
    QEventLoop loop;
    state->loop = &loop;
    // Without a page there is no renderer signal, so only a report or the time-out can end the
    // wait.
    if (page)
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &loop,
            [finish, onGone](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                finish(onGone(TerminationText(status, exitCode)));
            });
    // `start` may report at once (RunFillPlan does so for a null page or a request that cannot be
    // built); then done is already true and no loop is run.
    start(finish);
    if (!state->done) {
        // The timer has the loop as its context, so it cannot fire into a loop that no longer
        // exists.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The pointer is cleared before the local loop is destroyed, so a late `finish` cannot call
    // quit() on a dead object.
    state->loop = nullptr;
    if (!state->done) {
        // Marking the state done on time-out makes any later report a no-op.
        state->done = true;
        return onTimeout;
    }
    return state->value;
}

FillElement ElementFromJson(const QJsonObject& e)
{
    // A missing "form" or "nth" becomes -1.
    return { e.value(u"tag"_s).toString(), e.value(u"type"_s).toString(), e.value(u"name"_s).toString(),
        e.value(u"id"_s).toString(), e.value(u"form"_s).toInt(-1), e.value(u"nth"_s).toInt(-1) };
}

QJsonObject ElementJson(const FillElement& e)
{
    QJsonObject o { { u"tag"_s, e.tag }, { u"type"_s, e.type }, { u"name"_s, e.name }, { u"id"_s, e.id },
        { u"form"_s, e.form } };
    // "form" is always written, while "nth" is written only when it is 0 or more.
    if (e.nth >= 0)
        o.insert(u"nth"_s, e.nth);
    return o;
}

QString OutcomeName(FillTrace::Outcome outcome)
{
    switch (outcome) {
    case FillTrace::Outcome::Completed:
        return u"completed"_s;
    case FillTrace::Outcome::EndedEarly:
        return u"ended-early"_s;
    case FillTrace::Outcome::NoDocument:
        return u"no-document"_s;
    case FillTrace::Outcome::NothingToDraw:
        return u"nothing-to-draw"_s;
    case FillTrace::Outcome::NoProject:
        return u"no-project"_s;
    case FillTrace::Outcome::ScriptFailed:
        return u"script-failed"_s;
    case FillTrace::Outcome::PageHung:
        return u"page-hung"_s;
    case FillTrace::Outcome::RendererGone:
        return u"renderer-gone"_s;
    }
    // An empty name is returned only for a value that no case names.
    return {};
}

} // namespace

int FillTrace::filledCount() const
{
    int n = 0;
    // Each step adds its bool `filled` as 0 or 1, so the count is the number of steps that filled
    // something.
    for (const FillStepResult& r : steps)
        n += r.filled;
    return n;
}

const FillStepResult* FillTrace::result(int step) const
{
    // Results are stored in step order and usually start at step 0.
    if (step >= 0 && step < steps.size() && steps[step].step == step)
        return &steps[step];
    for (const FillStepResult& r : steps)
        if (r.step == step)
            return &r;
    return nullptr;
}

QJsonObject FillTrace::toJson(const FillPlan& plan) const
{
    QJsonArray stepArray;
    for (const FillStepResult& r : steps) {
        QJsonObject o { { u"step"_s, r.step }, { u"filled"_s, r.filled } };
        // Plan details are added only when the step number is inside the plan, so a trace read
        // against another plan still serialises.
        if (r.step >= 0 && size_t(r.step) < plan.steps.size()) {
            const FillStep& s = plan.steps[size_t(r.step)];
            o.insert(u"group"_s, s.group);
            o.insert(u"primitive"_s, FillPrimitiveName(s.primitive));
            o.insert(u"name"_s, s.name);
            if (s.primitive == FillPrimitive::FillFormInput)
                o.insert(u"formIndex"_s, s.formIndex);
        }
        if (!r.elements.isEmpty()) {
            QJsonArray elements;
            for (const FillElement& e : r.elements)
                elements.append(ElementJson(e));
            o.insert(u"elements"_s, elements);
        }
        if (!r.error.isEmpty())
            o.insert(u"error"_s, r.error);
        stepArray.append(o);
    }
    // "filled" is null when filledKnown is false, as after a hung or ended renderer.
    QJsonObject o { { u"plan"_s, plan.id }, { u"outcome"_s, OutcomeName(outcome) },
        { u"stepsRun"_s, int(steps.size()) },
        { u"filled"_s, filledKnown ? QJsonValue(filledCount()) : QJsonValue() }, { u"endedAt"_s, endedAt },
        { u"endReason"_s, endReason }, { u"contentType"_s, contentType }, { u"pageMs"_s, pageMs },
        { u"roundTrips"_s, roundTrips }, { u"steps"_s, stepArray } };
    QJsonObject spent;
    for (auto it = pageMsByPrimitive.begin(); it != pageMsByPrimitive.end(); ++it)
        spent.insert(it.key(), it.value());
    o.insert(u"pageMsByPrimitive"_s, spent);
    if (titleIndex >= 0) {
        o.insert(u"titleIndex"_s, titleIndex);
        o.insert(u"title"_s, title);
    }
    if (descriptionIndex >= 0) {
        o.insert(u"descriptionIndex"_s, descriptionIndex);
        o.insert(u"description"_s, description);
    }
    // "smart" is written whenever the smart pass ran, even with no fills; "skipped" is written
    // then, or when there are skipped fills.
    if (smart) {
        QJsonArray fills;
        for (const SmartFill& f : smartFills)
            fills.append(QJsonObject { { u"meaning"_s, f.meaning }, { u"signal"_s, f.signal },
                { u"evidence"_s, f.evidence }, { u"element"_s, ElementJson(f.element) } });
        o.insert(u"smart"_s, fills);
    }
    if (smart || !skippedFills.isEmpty()) {
        QJsonArray held;
        for (const SkippedFill& f : skippedFills)
            held.append(QJsonObject {
                { u"step"_s, f.step }, { u"reason"_s, f.reason }, { u"element"_s, ElementJson(f.element) } });
        o.insert(u"skipped"_s, held);
    }
    if (holding >= 0)
        o.insert(u"holding"_s, holding);
    if (!error.isEmpty())
        o.insert(u"error"_s, error);
    return o;
}

QString FillScript(const QJsonObject& request)
{
    // The script text is read once per process and then reused for every request.
    static const QString function = PageScript(u"fill.js"_s).trimmed();
    // JSON is a valid JavaScript expression: the request is the argument.
    return function + u'(' + QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))
        + u");"_s;
}

FillTrace ParseFillTrace(const QVariant& result)
{
    // An invalid QVariant is what runJavaScript delivers when the page gave no value.
    if (!result.isValid())
        return Failed(u"The page gave no answer (it went away or holds no script context)."_s);
    // The fill script answers with a JSON string; any other type is rejected.
    if (result.typeId() != QMetaType::QString)
        return Failed(u"The page gave an unexpected answer."_s);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(result.toString().toUtf8(), &parseError);
    if (!doc.isObject())
        return Failed(u"The page's answer is not a trace: "_s + parseError.errorString());
    const QJsonObject o = doc.object();

    FillTrace trace;
    trace.contentType = o.value(u"contentType"_s).toString();
    trace.pageMs = o.value(u"ms"_s).toDouble();
    const QJsonObject spent = o.value(u"spent"_s).toObject();
    for (auto it = spent.begin(); it != spent.end(); ++it)
        trace.pageMsByPrimitive.insert(it.key(), it.value().toDouble());
    // A "fatal" entry sets ScriptFailed and an error; because the error is then non-empty, the
    // outcome chosen below does not overwrite it.
    if (o.contains(u"fatal"_s)) {
        trace.outcome = FillTrace::Outcome::ScriptFailed;
        trace.error = o.value(u"fatal"_s).toString();
    }
    for (const QJsonValue& v : o.value(u"steps"_s).toArray()) {
        const QJsonObject s = v.toObject();
        FillStepResult r;
        r.step = s.value(u"step"_s).toInt();
        r.filled = s.value(u"filled"_s).toBool();
        r.error = s.value(u"error"_s).toString();
        for (const QJsonValue& ev : s.value(u"elements"_s).toArray())
            r.elements.append(ElementFromJson(ev.toObject()));
        trace.steps.append(r);
    }
    // `smart` depends only on the key being present, so an empty "smart" array still marks the
    // smart pass as run.
    trace.smart = o.contains(u"smart"_s);
    for (const QJsonValue& v : o.value(u"smart"_s).toArray()) {
        const QJsonObject f = v.toObject();
        trace.smartFills.append({ f.value(u"meaning"_s).toString(), f.value(u"signal"_s).toString(),
            f.value(u"evidence"_s).toString(), ElementFromJson(f.value(u"element"_s).toObject()) });
    }
    for (const QJsonValue& v : o.value(u"skipped"_s).toArray()) {
        const QJsonObject f = v.toObject();
        // A skipped fill without a "step" gets -1.
        trace.skippedFills.append({ f.value(u"step"_s).toInt(-1), f.value(u"reason"_s).toString(),
            ElementFromJson(f.value(u"element"_s).toObject()) });
    }
    trace.holding = o.value(u"holding"_s).toInt(-1);
    trace.endedAt = o.value(u"endedAt"_s).toInt(-1);
    trace.endReason = o.value(u"endReason"_s).toString();
    // Without a fatal error, the outcome is chosen in order: no document, then EndedEarly when
    // endedAt is 0 or more, otherwise Completed.
    if (trace.error.isEmpty()) {
        if (!o.value(u"document"_s).toBool())
            trace.outcome = FillTrace::Outcome::NoDocument;
        else if (trace.endedAt >= 0)
            trace.outcome = FillTrace::Outcome::EndedEarly;
        else
            trace.outcome = FillTrace::Outcome::Completed;
    }
    return trace;
}

void RunFillPlan(QWebEnginePage* page, const FillPlan& plan, const FillValues& values, FillDone done,
    const FillOptions& options)
{
    // A null callback is replaced by a no-op, so every path below can call `done` unchecked.
    if (!done)
        done = [](const FillTrace&) {};
    if (!page) {
        done(Failed(u"There is no page to fill."_s));
        return;
    }
    QString script;
    // Building the request or the script may throw; the exception becomes a Failed trace, reported
    // at once without touching the page.
    try {
        script = FillScript(FillRequest(plan, values, options));
    } catch (const std::exception& e) {
        done(Failed(QString::fromUtf8(e.what())));
        return;
    }
    // The isolated world keeps page scripts from seeing or changing the run;
    // runJavaScript reaches the main frame only, so frames stay untouched.
    page->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& result) {
            FillTrace trace = ParseFillTrace(result);
            // A run through this function is one runJavaScript call, so roundTrips is 1.
            trace.roundTrips = 1;
            done(trace);
        });
}

FillTrace RunFillPlanAndWait(QWebEnginePage* page, const FillPlan& plan, const FillValues& values,
    int timeoutMs, const FillOptions& options)
{
    // The QPointer turns into null if the page is deleted, so RunFillPlan reports "no page"
    // instead of using a dangling pointer.
    QPointer<QWebEnginePage> guard(page);
    return WaitFor<FillTrace>(
        page,
        [&](std::function<void(const FillTrace&)> report) {
            RunFillPlan(guard, plan, values, report, options);
        },
        timeoutMs, Hung(timeoutMs), Gone);
}

void AutoFillPage(QWebEnginePage* page, const FillPlan& plan, const FillProfile& profile, quint32 seed,
    const ShowMessage& showMessage, FillDone done)
{
    if (!done)
        done = [](const FillTrace&) {};
    const bool wantsTitle = plan.usesSource(QString::fromUtf16(FillSource::ChosenTitle));
    const bool wantsDescription = plan.usesSource(QString::fromUtf16(FillSource::ChosenDescription));
    // The draw returns -1 for a list it cannot draw from; the check below relies on that.
    const FillDraw draw = DrawFillEntries(plan, profile, seed);
    // The draw comes before the profile check: an empty list ends the run
    // silently even when no profile is open.
    if ((wantsTitle && draw.title < 0) || (wantsDescription && draw.description < 0)) {
        done(Skipped(FillTrace::Outcome::NothingToDraw));
        return;
    }
    // A plan with a project source needs a project in the profile; otherwise the message is shown
    // (when a handler is given) and the run ends with NoProject.
    if (!plan.projectSource.isEmpty() && profile.project.isEmpty()) {
        if (showMessage)
            showMessage(kNoProjectMessage);
        done(Skipped(FillTrace::Outcome::NoProject));
        return;
    }
    FillValues values = profile.values;
    // The draw indices are known to be 0 or more here, because a negative one for a wanted list
    // ended the run above.
    const QString title = wantsTitle ? profile.titles.at(draw.title) : QString();
    const QString description = wantsDescription ? profile.descriptions.at(draw.description) : QString();
    if (wantsTitle)
        values.insert(QString::fromUtf16(FillSource::ChosenTitle), title);
    if (wantsDescription)
        values.insert(QString::fromUtf16(FillSource::ChosenDescription), description);
    FillOptions options;
    options.smart = profile.smart;
    if (wantsTitle)
        options.titles = profile.titles;
    if (wantsDescription)
        options.descriptions = profile.descriptions;
    // The callback adds the drawn indices and texts to whatever trace the run returns, including
    // failed ones.
    RunFillPlan(
        page, plan, values,
        [draw, title, description, done = std::move(done)](const FillTrace& result) {
            FillTrace trace = result;
            trace.titleIndex = draw.title;
            trace.descriptionIndex = draw.description;
            trace.title = title;
            trace.description = description;
            done(trace);
        },
        options);
}

FillTrace AutoFillPageAndWait(QWebEnginePage* page, const FillPlan& plan, const FillProfile& profile,
    quint32 seed, const ShowMessage& showMessage, int timeoutMs)
{
    QPointer<QWebEnginePage> guard(page);
    return WaitFor<FillTrace>(
        page,
        [&](std::function<void(const FillTrace&)> report) {
            AutoFillPage(guard, plan, profile, seed, showMessage, report);
        },
        timeoutMs, Hung(timeoutMs), Gone);
}

void ReadFormControls(QWebEnginePage* page, std::function<void(const QJsonArray&)> done)
{
    // A null page reports an empty array at once.
    if (!page) {
        done({});
        return;
    }
    static const QString script = PageScript(u"form_controls.js"_s).trimmed() + u"();"_s;
    page->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& result) {
            // An answer that is not a string holding a JSON array becomes an empty array.
            done(QJsonDocument::fromJson(result.toString().toUtf8()).array());
        });
}

QJsonArray ReadFormControlsAndWait(QWebEnginePage* page, int timeoutMs)
{
    QPointer<QWebEnginePage> guard(page);
    // A time-out or a renderer that ends also gives an empty array, so callers cannot tell these
    // from a page with no controls.
    return WaitFor<QJsonArray>(
        page, [&](std::function<void(const QJsonArray&)> report) { ReadFormControls(guard, report); },
        timeoutMs, QJsonArray(), [](const QString&) { return QJsonArray(); });
}

} // namespace velmora
