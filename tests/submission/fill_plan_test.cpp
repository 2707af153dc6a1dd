// Tests of the fill plans: groups, steps, the request sent to the page, and draws.
#include <QJsonArray>
#include <gtest/gtest.h>

#include <set>

#include "submission/fill_plan.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Expected shape of one plan group: its 1-based number, the primitive shared by all of its steps,
// its step count, and the names of its first and last steps.
struct GroupCase
{
    const char* plan;
    int group; // 1-based
    FillPrimitive primitive;
    int steps;
    const char* first;
    const char* last;
};

using P = FillPrimitive;

// Each plan's group counts add up to its total in TotalsPerPrimitive. For the website plan,
// 26+43+20+28+5+4+5+6+45+45+30+8+28+29 is 322, and its groups start at steps 0, 26, 69, 89, 117,
// 122, 126, 131, 137, 182, 227, 257, 265 and 293. The feed groups start at 0, 16, 35, 53, 68, 84
// and 105.
const GroupCase kGroups[] = {
    { "website", 1, P::FillFormInput, 26, "caption", "sitefrmTitlu" },
    { "website", 2, P::FillByName, 43, "title", "web_sitename" },
    { "website", 3, P::FillTextAreas, 20, "tags", "a_text" },
    { "website", 4, P::FillByName, 28, "tags", "T5" },
    { "website", 5, P::FillByName, 5, "localitate", "geoloc_state" },
    { "website", 6, P::FillFormInput, 4, "localitate", "city" },
    { "website", 7, P::FillByName, 5, "telefon", "txtPhone" },
    { "website", 8, P::FillFormInput, 6, "telefon", "telefon" },
    { "website", 9, P::FillByName, 45, "url", "custom URL" },
    { "website", 10, P::FillByName, 45, "email", "_add_email_1_1633" },
    { "website", 11, P::FillByName, 30, "OWNER_NAME", "web_name" },
    { "website", 12, P::FillByName, 8, "url_image", "image" },
    { "website", 13, P::FillByName, 28, "DESCRIPTION", "metadesc" },
    { "website", 14, P::FillTextAreas, 29, "DESCRIPTION", "T6" },
    { "feed", 1, P::FillByName, 16, "bauthor", "field-627538addb3274b" },
    { "feed", 2, P::FillByName, 19, "burl", "ctl00$mainbody$siteurl" },
    { "feed", 3, P::FillByName, 18, "btitle", "title" },
    { "feed", 4, P::FillByName, 15, "bdesc", "comments" },
    { "feed", 5, P::FillByName, 16, "bemail", "emailaddress" },
    { "feed", 6, P::FillByName, 21, "rssfeedurl", "template$m_RSSURL" },
    { "feed", 7, P::FillByName, 7, "keywords1", "META_KEYWORDS" },
    { "pad", 1, P::FillByName, 38, "padurl", "email" },
    { "engine", 1, P::FillByName, 3, "url", "submit_website__url" },
};

TEST(FillPlan, GroupsHoldTheirStepsInOrder)
{
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(std::string(c.plan) + " group " + std::to_string(c.group));
        // An unknown plan id would return null, so the test stops here rather than dereferencing
        // it.
        const FillPlan* plan = FillPlanById(QString::fromLatin1(c.plan));
        ASSERT_NE(plan, nullptr);
        ASSERT_LE(size_t(c.group), plan->groups.size());
        // FillStep::group is 1-based, while the groups vector is indexed from 0, hence the minus
        // one.
        const FillGroup& g = plan->groups[size_t(c.group - 1)];
        EXPECT_EQ(g.stepCount, c.steps);
        int seen = 0;
        for (size_t i = 0; i < plan->steps.size(); ++i) {
            const FillStep& s = plan->steps[i];
            if (s.group != c.group)
                continue;
            // While scanning the whole step list, every step of the group must land at firstStep
            // plus the number already seen; a step of the group found anywhere else breaks this
            // equality.
            EXPECT_EQ(int(i), g.firstStep + seen) << "group steps are contiguous";
            EXPECT_EQ(s.primitive, c.primitive);
            ++seen;
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(plan->steps[size_t(g.firstStep)].name, QString::fromLatin1(c.first));
        EXPECT_EQ(plan->steps[size_t(g.firstStep + g.stepCount - 1)].name, QString::fromLatin1(c.last));
    }
}

TEST(FillPlan, TotalsPerPrimitive)
{
    struct Totals
    {
        const FillPlan& plan;
        size_t groups;
        int byName, formInput, textAreas;
    };
    // Because the three primitive counts must add up to the full step list, no step may use any
    // other primitive. For the website plan that means 237+36+49 = 322; its 36 form-input steps
    // are groups 1, 6 and 8 (26+4+6), and its 49 text-area steps are groups 3 and 14 (20+29).
    const Totals totals[] = {
        { WebsiteFillPlan(), 14, 237, 36, 49 },
        { FeedFillPlan(), 7, 112, 0, 0 },
        { PadFillPlan(), 1, 38, 0, 0 },
        { EngineFillPlan(), 1, 3, 0, 0 },
    };
    for (const Totals& t : totals) {
        SCOPED_TRACE(t.plan.id.toStdString());
        EXPECT_EQ(t.plan.groups.size(), t.groups);
        EXPECT_EQ(t.plan.countSteps(P::FillByName), t.byName);
        EXPECT_EQ(t.plan.countSteps(P::FillFormInput), t.formInput);
        EXPECT_EQ(t.plan.countSteps(P::FillTextAreas), t.textAreas);
        EXPECT_EQ(int(t.plan.steps.size()), t.byName + t.formInput + t.textAreas);
    }
}

// Step index, name, source and form of the steps whose exact text matters.
TEST(FillPlan, StepsWithUnusualNamesAndSources)
{
    // Indexes are written as group start plus offset. For example, 26+37 is offset 37 inside
    // website group 2, which starts at step 26 after the 26 steps of group 1, and 84+8 is offset 8
    // inside feed group 6.
    struct StepCase
    {
        const FillPlan& plan;
        int index;
        const char16_t* name;
        const char16_t* source;
        int form;
    };
    const StepCase cases[] = {
        // the title in the second form, then the one-form fallbacks
        { WebsiteFillPlan(), 0, u"caption", FillSource::ChosenTitle, 1 },
        { WebsiteFillPlan(), 26 + 37, u"custom Title", FillSource::ChosenTitle, 0 },
        // location and phone in forms name their own forms
        { WebsiteFillPlan(), 122, u"localitate", FillSource::AuthorCity, 1 },
        { WebsiteFillPlan(), 124, u"localitate", FillSource::AuthorCity, 0 },
        { WebsiteFillPlan(), 131, u"telefon", FillSource::AuthorPhone, 0 },
        { WebsiteFillPlan(), 134, u"PHONE_NUMBER", FillSource::AuthorPhone, 1 },
        { WebsiteFillPlan(), 136, u"telefon", FillSource::AuthorPhone, 1 },
        { WebsiteFillPlan(), 137 + 40, u"LinkDescription", FillSource::WebsiteUrl, 0 },
        { WebsiteFillPlan(), 227 + 15, u"company", FillSource::AuthorName, 0 },
        { WebsiteFillPlan(), 257, u"url_image", FillSource::ExtraThumbnail, 0 },
        { WebsiteFillPlan(), 258, u"feed_name", FillSource::ExtraRssTitle, 0 },
        { WebsiteFillPlan(), 259, u"rssFeedOfSite", FillSource::ExtraRSSAdress, 0 },
        { WebsiteFillPlan(), 263, u"searchstring", FillSource::ExtraRSSAdress, 0 },
        { WebsiteFillPlan(), 264, u"image", FillSource::ExtraThumbnail, 0 },
        { WebsiteFillPlan(), 265 + 17, u"your-messag", FillSource::ChosenDescription, 0 },
        { WebsiteFillPlan(), 293 + 17, u"your-message", FillSource::ChosenDescription, 0 },
        { FeedFillPlan(), 16 + 12, u"Adresa blog:", FillSource::WebsiteUrl, 0 },
        { FeedFillPlan(), 68 + 4, u"from", FillSource::AuthorEmail, 0 },
        { FeedFillPlan(), 68 + 13, u"Email:", FillSource::AuthorEmail, 0 },
        { FeedFillPlan(), 84 + 8, u"RSS Feed", FillSource::FeedUrl, 0 },
        { FeedFillPlan(), 53, u"bdesc", FillSource::ChosenDescription, 0 },
        { PadFillPlan(), 7, u"Software Title", FillSource::PadUrl, 0 },
        { PadFillPlan(), 12, u"module_catalog_form_submit_software_pad_1_pad_ur", FillSource::PadUrl, 0 },
        { EngineFillPlan(), 2, u"submit_website__url", FillSource::SubmitAddress, 0 },
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.plan.id.toStdString() + " step " + std::to_string(c.index));
        ASSERT_LT(size_t(c.index), c.plan.steps.size());
        const FillStep& s = c.plan.steps[size_t(c.index)];
        EXPECT_EQ(s.name, QString::fromUtf16(c.name));
        EXPECT_EQ(s.source, QString::fromUtf16(c.source));
        // The form column is checked only for FillFormInput steps. Steps 122 and 124 lie in
        // website group 6 and steps 131 to 136 in group 8, both of which are form-input groups, so
        // their form numbers count; for every other step the form column is ignored.
        if (s.primitive == P::FillFormInput)
            EXPECT_EQ(s.formIndex, c.form);
    }
    // Every step of the PAD plan, not just the listed ones, must read the PAD URL as its source.
    for (const FillStep& s : PadFillPlan().steps)
        EXPECT_EQ(s.source, QString::fromUtf16(FillSource::PadUrl));
}

TEST(FillPlan, RequestCarriesEveryStepWithItsValue)
{
    FillValues values { { QString::fromUtf16(FillSource::PadUrl), u"http://example.test/pad.xml"_s } };
    // The request is a JSON object whose "steps" array holds one object per plan step, in plan
    // order, each with a "name" and a "value"; the value is taken from FillValues by the step's
    // source.
    const QJsonArray steps = FillRequest(PadFillPlan(), values).value(u"steps"_s).toArray();
    ASSERT_EQ(steps.size(), 38);
    EXPECT_EQ(steps[7].toObject().value(u"name"_s).toString(), u"Software Title"_s);
    // Index 37 is the last of the 38 PAD steps, and it receives the supplied URL.
    EXPECT_EQ(steps[37].toObject().value(u"value"_s).toString(), u"http://example.test/pad.xml"_s);
    // A source without a value is assigned as empty text.
    const QJsonArray website = FillRequest(WebsiteFillPlan(), {}).value(u"steps"_s).toArray();
    // Step 130 is the last step of website group 7 (steps 126 to 130); with no values supplied, it
    // must still be present and carry empty text.
    EXPECT_EQ(website[130].toObject().value(u"value"_s).toString(), QString());
}

TEST(FillDraw, EveryEntryCanBeDrawnAndEmptyListsDrawNothing)
{
    // The profile has three titles and two descriptions, so valid indexes run from 0 to 2 and from
    // 0 to 1; -1 in the draws below means that nothing was drawn.
    FillProfile profile { u"demo"_s, { u"a"_s, u"b"_s, u"c"_s }, { u"x"_s, u"y"_s }, {} };
    std::set<int> titles, descriptions;
    // Across 200 seeds every index must stay in range and each one must come up at least once, so
    // no entry is unreachable.
    for (quint32 seed = 0; seed < 200; ++seed) {
        const FillDraw d = DrawFillEntries(WebsiteFillPlan(), profile, seed);
        ASSERT_GE(d.title, 0);
        ASSERT_LT(d.title, 3);
        ASSERT_GE(d.description, 0);
        ASSERT_LT(d.description, 2);
        titles.insert(d.title);
        descriptions.insert(d.description);
    }
    EXPECT_EQ(titles, (std::set<int> { 0, 1, 2 }));
    EXPECT_EQ(descriptions, (std::set<int> { 0, 1 }));
    // The same seed must give the same title, which makes a draw reproducible from its seed alone.
    EXPECT_EQ(DrawFillEntries(WebsiteFillPlan(), profile, 7).title,
        DrawFillEntries(WebsiteFillPlan(), profile, 7).title);

    // The feed plan draws a description only; the PAD plan nothing.
    EXPECT_EQ(DrawFillEntries(FeedFillPlan(), profile, 1).title, -1);
    EXPECT_GE(DrawFillEntries(FeedFillPlan(), profile, 1).description, 0);
    EXPECT_EQ(DrawFillEntries(PadFillPlan(), profile, 1).description, -1);
    profile.titles.clear();
    // Once the title list is empty, the website plan has to report -1 instead of an index into it.
    EXPECT_EQ(DrawFillEntries(WebsiteFillPlan(), profile, 1).title, -1);
}

} // namespace
