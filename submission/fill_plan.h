// FillPlan: the steps that fill a submission form (primitive, field names, value source, form).
#pragma once

#include <vector>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The three ways a step puts a value into a page.
enum class FillPrimitive {
    FillByName, // first INPUT/SELECT/TEXTAREA of that name in the document
    FillFormInput, // the form's named item, an INPUT only, pages with 2+ forms
    FillTextAreas, // every text area whose name contains the fragment
};

// Names of the value sources a step can read. Programs hand the executor a
// map from these names to the current texts of their details windows.
namespace FillSource {
// The title and description picked at random for one run.
inline constexpr char16_t ChosenTitle[] = u"ChosenTitle";
inline constexpr char16_t ChosenDescription[] = u"ChosenDescription";
// Website details window.
inline constexpr char16_t WebsiteKeywords[] = u"WebsiteKeywords";
inline constexpr char16_t WebsiteUrl[] = u"WebsiteUrl";
inline constexpr char16_t AuthorName[] = u"AuthorName";
inline constexpr char16_t AuthorEmail[] = u"AuthorEmail";
inline constexpr char16_t AuthorPhone[] = u"AuthorPhone";
inline constexpr char16_t AuthorCity[] = u"AuthorCity";
inline constexpr char16_t ExtraThumbnail[] = u"ExtraThumbnail";
inline constexpr char16_t ExtraRssTitle[] = u"ExtraRssTitle";
inline constexpr char16_t ExtraRSSAdress[] = u"ExtraRSSAdress";
// Feed details window (WebsiteUrl and AuthorEmail as above).
inline constexpr char16_t FeedTitle[] = u"FeedTitle";
inline constexpr char16_t FeedUrl[] = u"FeedUrl";
inline constexpr char16_t FeedKeys[] = u"FeedKeys";
inline constexpr char16_t FeedAuthor[] = u"FeedAuthor"; // read by smart fill only
// Product details window.
inline constexpr char16_t PadUrl[] = u"PadUrl";
inline constexpr char16_t ContactEmail[] = u"ContactEmail"; // read by smart fill only
inline constexpr char16_t LinkBackUrl[] = u"LinkBackUrl"; // read by smart fill only
// Search-engine window: "http://" followed by the address field's text.
inline constexpr char16_t SubmitAddress[] = u"SubmitAddress";
} // namespace FillSource

struct FillStep
{
    FillPrimitive primitive = FillPrimitive::FillByName;
    QString name; // field name, or name fragment for FillTextAreas
    QString source; // one of FillSource
    int formIndex = 0; // FillFormInput only: 0 is the first form of the page
    int group = 0; // 1-based group of the plan
};

struct FillGroup
{
    QString caption;
    int firstStep = 0;
    int stepCount = 0;
};

struct FillPlan
{
    QString id; // "website", "feed", "pad", "engine"
    std::vector<FillGroup> groups;
    std::vector<FillStep> steps;
    // Name of the value telling whether a profile is open ("Project", "Feed",
    // "Product"); empty when the plan runs without one.
    QString projectSource;
    // Names under which the lists to choose from are supplied (for vlm and
    // the details windows); empty when the plan draws nothing.
    QString titleListSource;
    QString descriptionListSource;

    bool usesSource(const QString& source) const;
    int countSteps(FillPrimitive primitive) const;
};

// What smart fill may recognise a field as, and which value source each
// meaning takes in a plan. A meaning a plan does not list is never filled
// (a website's link-back field, say).
struct SmartMeaning
{
    QString meaning; // "title", "url", "description", "keywords", "name", "email", "phone",
                     // "city", "thumbnail", "feedTitle", "feedUrl", "padUrl", "backlink"
    QString source; // one of FillSource
};
QList<SmartMeaning> SmartMeanings(const FillPlan& plan);
// The meaning a plan step fills, by its source; empty when none matches.
QString StepMeaning(const FillPlan& plan, const FillStep& step);

const FillPlan& WebsiteFillPlan();
const FillPlan& FeedFillPlan();
const FillPlan& PadFillPlan();
const FillPlan& EngineFillPlan();
// "website", "feed", "pad" or "engine"; nullptr for anything else.
const FillPlan* FillPlanById(const QString& id);

QString FillPrimitiveName(FillPrimitive primitive);

// Value source name (FillSource) -> current text. A source missing from the
// map counts as empty text, which is assigned like any other value.
using FillValues = QHash<QString, QString>;

// What an AutoFillPage run reads from the program's details window.
struct FillProfile
{
    QString project; // name of the open profile, feed or product
    QStringList titles; // entries to draw the title from
    QStringList descriptions; // entries to draw the description from
    FillValues values;
    bool smart = false; // run the smart pass after the plan
};

inline const QString kNoProjectMessage
    = QStringLiteral("You did not open any project! Please open a project and then start the submission.");

// How one run goes beyond the fixed plan.
struct FillOptions
{
    bool smart = false;
    // The lists the drawn title and description come from: a field too short
    // for the drawn entry gets the longest one that fits.
    QStringList titles;
    QStringList descriptions;
};

// The JSON document handed to the page: every step with its resolved value.
QJsonObject FillRequest(const FillPlan& plan, const FillValues& values, const FillOptions& options = {});
// A fresh seed for each run, as the programs draw anew on every page load.
quint32 ClockSeed();

// The entries one run uses: a title and a description drawn uniformly among
// all entries (the last one included) when the plan reads them; -1 when the
// plan does not read that list or the list is empty.
struct FillDraw
{
    int title = -1;
    int description = -1;
};
FillDraw DrawFillEntries(const FillPlan& plan, const FillProfile& profile, quint32 seed);

} // namespace velmora
