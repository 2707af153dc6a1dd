// Running a fill plan in a page: the request, the trace it returns, the auto-fill run.
#pragma once

#include <functional>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "submission/fill_plan.h"

class QWebEnginePage;

namespace velmora {

// The element a step assigned a value to.
struct FillElement
{
    QString tag;
    QString type;
    QString name;
    QString id;
    int form = -1; // position among the page's forms, -1 outside any form
    // FillByName: position among the elements of that name (with smart fill
    // on, among the fields of that name).
    int nth = -1;
};

struct FillStepResult
{
    int step = 0; // index into FillPlan::steps
    bool filled = false;
    QList<FillElement> elements; // FillTextAreas can fill several
    QString error; // DOM error met by this step, if any
};

// A field the smart pass filled, and what decided its meaning.
struct SmartFill
{
    QString meaning;
    QString signal; // "autocomplete", "type", "label", "aria-label", "aria-labelledby",
                    // "placeholder", "name", "id" or "nearby text"
    QString evidence; // the text or token that said so
    FillElement element;
};

// A fixed step that smart fill held back because the field says otherwise.
struct SkippedFill
{
    int step = -1;
    QString reason; // signal=meaning, e.g. "type=email" or "hidden=never"
    FillElement element;
};

struct FillTrace
{
    enum class Outcome {
        Completed, // every step ran
        EndedEarly, // a step ended the run (endedAt, endReason)
        NoDocument, // the page shows no HTML document: nothing touched
        NothingToDraw, // empty title or description list: nothing touched
        NoProject, // no profile open: message shown, nothing touched
        ScriptFailed, // no usable answer from the page (error says why)
        PageHung, // no answer within the time-out: a page script may run without end
        RendererGone, // the page's renderer process ended before the answer
    };
    Outcome outcome = Outcome::ScriptFailed;
    QList<FillStepResult> steps; // the steps that ran, in order
    int endedAt = -1; // step that ended the run early
    QString endReason; // "group" (a RadioNodeList) or the DOM error
    QString contentType; // of the document the run saw
    QString error; // ScriptFailed, PageHung and RendererGone
    // False when the page fell silent during the run (PageHung, RendererGone):
    // it may have filled some fields before, which nobody can tell.
    bool filledKnown = true;
    double pageMs = 0; // time spent inside the page
    QHash<QString, double> pageMsByPrimitive; // FillPrimitiveName -> ms
    int roundTrips = 0; // calls between C++ and the page
    int titleIndex = -1; // entries drawn for this run, -1 when none
    int descriptionIndex = -1;
    QString title;
    QString description;
    bool smart = false; // the run had the smart pass on
    QList<SmartFill> smartFills;
    QList<SkippedFill> skippedFills; // held back by smart fill, or too long for the field
    // Fields of the page that hold what the runs on it wrote, as it shows
    // them after this run; -1 when the page could not tell.
    int holding = -1;

    int filledCount() const; // 0 when !filledKnown: check that first
    // The step results for one plan step, nullptr when it did not run.
    const FillStepResult* result(int step) const;
    QJsonObject toJson(const FillPlan& plan) const;
};

using FillDone = std::function<void(const FillTrace&)>;

// The script text for one run of that request.
QString FillScript(const QJsonObject& request);
// Reads what the page script returned; ScriptFailed when it makes no sense.
FillTrace ParseFillTrace(const QVariant& result);

// Runs the plan once on the page's top-level document in an isolated world,
// one round trip; done is called on the page's thread with the trace (also
// when the page goes away first). Frames are never filled.
void RunFillPlan(QWebEnginePage* page, const FillPlan& plan, const FillValues& values, FillDone done,
    const FillOptions& options = {});
// The same, waiting in a local event loop: at most timeoutMs (then PageHung),
// and no longer than the page's renderer lives (then RendererGone, at once).
FillTrace RunFillPlanAndWait(QWebEnginePage* page, const FillPlan& plan, const FillValues& values,
    int timeoutMs = 30000, const FillOptions& options = {});

using ShowMessage = std::function<void(const QString&)>;

// One auto-fill run: draws a title and a description when the plan uses
// them (an empty list ends the run silently), refuses without an open
// profile when the plan needs one (showMessage gets kNoProjectMessage), then
// runs the plan. Deterministic for a given seed.
void AutoFillPage(QWebEnginePage* page, const FillPlan& plan, const FillProfile& profile, quint32 seed,
    const ShowMessage& showMessage, FillDone done);
FillTrace AutoFillPageAndWait(QWebEnginePage* page, const FillPlan& plan, const FillProfile& profile,
    quint32 seed, const ShowMessage& showMessage, int timeoutMs = 30000);

// Every INPUT, SELECT, TEXTAREA and BUTTON of the top-level document, in
// document order, as a JSON array of {form, tag, type, name, id, value,
// checked, selected}; an empty array when the page has no document.
void ReadFormControls(QWebEnginePage* page, std::function<void(const QJsonArray&)> done);
// Empty as well when the page does not answer in time or its renderer ends.
QJsonArray ReadFormControlsAndWait(QWebEnginePage* page, int timeoutMs = 30000);

} // namespace velmora
