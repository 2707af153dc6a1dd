// Tests of the fill engine on real pages in the real browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <set>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "browser/fill_engine.h"
#include "browser/fill_engine_refill.h"
#include "support/form_corpus.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

QString S(const char16_t* source)
{
    return QString::fromUtf16(source);
}

FillValues WebsiteValues()
{
    return { { S(FillSource::WebsiteKeywords), u"seo, links"_s },
        { S(FillSource::WebsiteUrl), u"http://site.test/"_s }, { S(FillSource::AuthorName), u"Ana Pop"_s },
        { S(FillSource::AuthorEmail), u"ana@site.test"_s }, { S(FillSource::AuthorPhone), u"0740 000 000"_s },
        { S(FillSource::AuthorCity), u"Cluj"_s },
        { S(FillSource::ExtraThumbnail), u"http://site.test/thumb.png"_s },
        { S(FillSource::ExtraRssTitle), u"Site news"_s },
        { S(FillSource::ExtraRSSAdress), u"http://site.test/rss"_s } };
}

FillProfile Website()
{
    return { u"demo"_s, { u"Site Title"_s }, { u"Site description"_s }, WebsiteValues() };
}

FillProfile WebsiteWithoutPhone()
{
    FillProfile p = Website();
    p.values.insert(S(FillSource::AuthorPhone), QString());
    return p;
}

FillProfile Feed()
{
    return { u"myfeed"_s, {}, { u"Feed description"_s },
        { { S(FillSource::FeedTitle), u"Feed Title"_s },
            { S(FillSource::FeedUrl), u"http://site.test/feed.xml"_s },
            { S(FillSource::WebsiteUrl), u"http://site.test/"_s },
            { S(FillSource::AuthorEmail), u"feed@site.test"_s }, { S(FillSource::FeedKeys), u"news"_s } } };
}

FillProfile Product()
{
    return { u"tool"_s, {}, {}, { { S(FillSource::PadUrl), u"http://site.test/pad.xml"_s } } };
}

FillProfile Engine()
{
    return { {}, {}, {}, { { S(FillSource::SubmitAddress), u"http://example.test"_s } } };
}

class FillWeb : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new test::TestServer;
        s_server->serveFixtures();
        s_server->start();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        m_view = std::make_unique<QWebEngineView>();
        m_view->resize(800, 600);
        m_view->show();
    }

    QWebEnginePage* page() { return m_view->page(); }

    bool load(const QUrl& url)
    {
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        m_view->load(url);
        return finished.wait(20000) && finished.first().first().toBool();
    }
    bool loadFixture(const QString& file) { return load(QUrl(s_server->url(u"/fixtures/fill/"_s + file))); }

    // Current value of every control that has an id, read in the isolated world.
    QHash<QString, QString> values()
    {
        QHash<QString, QString> out;
        for (const QJsonValue& v : ReadFormControlsAndWait(page())) {
            const QJsonObject o = v.toObject();
            if (!o.value(u"id"_s).toString().isEmpty())
                out.insert(o.value(u"id"_s).toString(), o.value(u"value"_s).toString());
        }
        return out;
    }

    // Evaluates in the page's own world, as its scripts would.
    QVariant pageEval(const QString& script)
    {
        QVariant result;
        bool done = false;
        page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            ADD_FAILURE() << "the page did not answer " << script.toStdString();
        return result;
    }

    static test::TestServer* s_server;
    std::unique_ptr<QWebEngineView> m_view;
};

test::TestServer* FillWeb::s_server = nullptr;

struct DomCase
{
    const char* label;
    const char* fixture;
    const FillPlan& plan;
    FillProfile profile;
    std::vector<std::pair<QString, QString>> expect; // element id -> final value
    FillTrace::Outcome outcome = FillTrace::Outcome::Completed;
    int endedAt = -1;
    std::vector<std::pair<int, QString>> filledBy = {}; // plan step -> id of the element it filled
};

TEST_F(FillWeb, PagesEndWithTheValuesOfThePlan)
{
    using O = FillTrace::Outcome;
    const DomCase cases[] = {
        { "one form: only the document-wide title step fills", "one_form_title.html", WebsiteFillPlan(),
            Website(), { { u"t"_s, u"Site Title"_s } }, O::Completed, -1, { { 26, u"t"_s } } },
        { "two forms: second form by form step, first by name", "two_forms_title.html", WebsiteFillPlan(),
            Website(), { { u"t0"_s, u"Site Title"_s }, { u"t1"_s, u"Site Title"_s } }, O::Completed, -1,
            { { 5, u"t1"_s }, { 26, u"t0"_s } } },
        { "tags input by name, text area by fragment", "tags.html", WebsiteFillPlan(), Website(),
            { { u"i"_s, u"seo, links"_s }, { u"ta"_s, u"seo, links"_s } }, O::Completed, -1,
            { { 69, u"ta"_s }, { 89, u"i"_s } } },
        { "a_text gets keywords, then the description", "a_text.html", WebsiteFillPlan(), Website(),
            { { u"ta"_s, u"Site description"_s } }, O::Completed, -1,
            { { 88, u"ta"_s }, { 293 + 14, u"ta"_s } } },
        { "select city picks the option", "city.html", WebsiteFillPlan(), Website(),
            { { u"c"_s, u"Cluj"_s } } },
        { "hidden email first gets the address", "emails.html", WebsiteFillPlan(), Website(),
            { { u"h"_s, u"ana@site.test"_s }, { u"v"_s, u"keep"_s } } },
        { "span named email is skipped", "span_email.html", WebsiteFillPlan(), Website(),
            { { u"i"_s, u"ana@site.test"_s } } },
        { "radio group in the second form ends the run", "radio_site.html", WebsiteFillPlan(), Website(),
            { { u"c"_s, u"Site Title"_s }, { u"t"_s, u"old title"_s }, { u"d"_s, u"old description"_s } },
            O::EndedEarly, 16 },
        { "empty phone clears both forms' fields", "phone.html", WebsiteFillPlan(), WebsiteWithoutPhone(),
            { { u"p0"_s, QString() }, { u"p1"_s, QString() } }, O::Completed, -1, { { 135, u"p1"_s } } },
        { "file input refusing a form step ends the run", "file_inputs.html", WebsiteFillPlan(), Website(),
            { { u"c"_s, u"Site Title"_s }, { u"t"_s, u"old"_s }, { u"e"_s, QString() } }, O::EndedEarly, 1 },
        { "file input refusing a name step is skipped", "file_inputs.html", PadFillPlan(), Product(),
            { { u"e"_s, u"http://site.test/pad.xml"_s }, { u"fu"_s, QString() } }, O::Completed, -1,
            { { 37, u"e"_s } } },
        { "feed: from ends with the e-mail, body with the feed", "feed.html", FeedFillPlan(), Feed(),
            { { u"from"_s, u"feed@site.test"_s }, { u"author"_s, u"Feed Title"_s },
                { u"title"_s, u"Feed Title"_s }, { u"body"_s, u"http://site.test/feed.xml"_s },
                { u"blog"_s, u"http://site.test/"_s } } },
        { "pad: every name gets the PAD address, first url only", "pad.html", PadFillPlan(), Product(),
            { { u"email"_s, u"http://site.test/pad.xml"_s }, { u"padurl"_s, u"http://site.test/pad.xml"_s },
                { u"notes"_s, u"http://site.test/pad.xml"_s }, { u"u1"_s, u"http://site.test/pad.xml"_s },
                { u"u2"_s, u"keep"_s } } },
        { "add-URL page: first url and the select", "engine.html", EngineFillPlan(), Engine(),
            { { u"u1"_s, u"http://example.test"_s }, { u"u2"_s, u"keep"_s },
                { u"s"_s, u"http://example.test"_s } } },
        { "page scripts rewiring the DOM do not reach the filler", "hostile.html", WebsiteFillPlan(),
            Website(),
            { { u"t"_s, u"Site Title"_s }, { u"t1"_s, u"Site Title"_s }, { u"d"_s, u"Site description"_s } },
            O::Completed, -1, { { 5, u"t1"_s } } },
        { "fields renamed or added by a page listener mid-run", "mutating.html", WebsiteFillPlan(), Website(),
            { { u"ren"_s, u"old"_s }, { u"added"_s, u"Site description"_s }, { u"owner"_s, u"Ana Pop"_s } } },
        { "frames are left alone", "frame.html", WebsiteFillPlan(), Website(),
            { { u"outer"_s, u"ana@site.test"_s } } },
    };
    for (const DomCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(loadFixture(QString::fromLatin1(c.fixture)));
        std::vector<QString> messages;
        const FillTrace trace = AutoFillPageAndWait(
            page(), c.plan, c.profile, 1, [&](const QString& m) { messages.push_back(m); });
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(trace.error, QString());
        EXPECT_EQ(trace.outcome, c.outcome);
        EXPECT_EQ(trace.endedAt, c.endedAt);
        EXPECT_EQ(trace.roundTrips, 1);
        if (c.outcome == O::Completed)
            EXPECT_EQ(trace.steps.size(), qsizetype(c.plan.steps.size()));
        else
            EXPECT_EQ(trace.steps.size(), c.endedAt + 1);
        const QHash<QString, QString> now = values();
        for (const auto& [id, value] : c.expect)
            EXPECT_EQ(now.value(id, u"<missing>"_s), value) << "element " << id.toStdString();
        for (const auto& [step, id] : c.filledBy) {
            const FillStepResult* r = trace.result(step);
            ASSERT_NE(r, nullptr) << "step " << step;
            EXPECT_TRUE(r->filled) << "step " << step;
            ASSERT_FALSE(r->elements.isEmpty()) << "step " << step;
            EXPECT_EQ(r->elements.last().id, id) << "step " << step;
        }
    }
}

TEST_F(FillWeb, TraceSaysWhyTheRunEnded)
{
    ASSERT_TRUE(loadFixture(u"radio_site.html"_s));
    FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    EXPECT_EQ(trace.endReason, u"group"_s);

    ASSERT_TRUE(loadFixture(u"file_inputs.html"_s));
    trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    EXPECT_TRUE(trace.endReason.startsWith(u"InvalidStateError"_s)) << trace.endReason.toStdString();
    ASSERT_NE(trace.result(1), nullptr);
    EXPECT_FALSE(trace.result(1)->filled);

    trace = AutoFillPageAndWait(page(), PadFillPlan(), Product(), 1, {});
    ASSERT_NE(trace.result(10), nullptr); // "url" is the file input here
    EXPECT_FALSE(trace.result(10)->filled);
    EXPECT_FALSE(trace.result(10)->error.isEmpty());
}

TEST_F(FillWeb, PageScriptsSeeEventsButNotTheFiller)
{
    ASSERT_TRUE(loadFixture(u"hostile.html"_s));
    const FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    ASSERT_EQ(trace.outcome, FillTrace::Outcome::Completed);
    // Bubbling change events reached the page's listener for each element
    // whose value changed, once per change.
    const QStringList changed = pageEval(u"window.seen.join(',')"_s).toString().split(u',');
    EXPECT_EQ(changed, (QStringList { u"t1"_s, u"t"_s, u"d"_s }));
    EXPECT_EQ(pageEval(u"typeof request"_s).toString(), u"undefined"_s);
}

TEST_F(FillWeb, FramesAreNeverFilled)
{
    ASSERT_TRUE(loadFixture(u"frame.html"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return pageEval(u"!!document.getElementById('fr').contentDocument.getElementById('inner')"_s)
            .toBool();
    }));
    AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    EXPECT_EQ(
        pageEval(u"document.getElementById('fr').contentDocument.getElementById('inner').value"_s).toString(),
        u"inner"_s);
}

TEST_F(FillWeb, EveryTitleIsUsedOverRepeatedRuns)
{
    ASSERT_TRUE(loadFixture(u"one_form_title.html"_s));
    FillProfile profile = Website();
    profile.titles = { u"First"_s, u"Second"_s, u"Third"_s };
    std::set<QString> seen;
    for (quint32 seed = 0; seed < 60 && seen.size() < 3; ++seed) {
        AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, seed, {});
        seen.insert(values().value(u"t"_s));
    }
    EXPECT_EQ(seen, (std::set<QString> { u"First"_s, u"Second"_s, u"Third"_s }));
}

TEST_F(FillWeb, RunsThatFillNothing)
{
    struct Case
    {
        const char* label;
        const FillPlan& plan;
        FillProfile profile;
        FillTrace::Outcome outcome;
        bool message;
    };
    FillProfile noProject = Website();
    noProject.project.clear();
    FillProfile noTitles = noProject; // the empty list wins over the missing project
    noTitles.titles.clear();
    FillProfile noDescriptions = Website();
    noDescriptions.descriptions.clear();
    FillProfile feedWithoutDescriptions = Feed();
    feedWithoutDescriptions.descriptions.clear();
    FillProfile noFeed = Feed();
    noFeed.project.clear();
    FillProfile noFeedNoDescriptions = noFeed; // the feed's empty list also wins
    noFeedNoDescriptions.descriptions.clear();
    FillProfile noProduct = Product();
    noProduct.project.clear();
    const Case cases[] = {
        { "no open profile", WebsiteFillPlan(), noProject, FillTrace::Outcome::NoProject, true },
        { "no titles", WebsiteFillPlan(), noTitles, FillTrace::Outcome::NothingToDraw, false },
        { "no descriptions", WebsiteFillPlan(), noDescriptions, FillTrace::Outcome::NothingToDraw, false },
        { "feed without descriptions", FeedFillPlan(), feedWithoutDescriptions,
            FillTrace::Outcome::NothingToDraw, false },
        { "no open feed", FeedFillPlan(), noFeed, FillTrace::Outcome::NoProject, true },
        { "no open feed, no descriptions", FeedFillPlan(), noFeedNoDescriptions,
            FillTrace::Outcome::NothingToDraw, false },
        { "no open product", PadFillPlan(), noProduct, FillTrace::Outcome::NoProject, true },
    };
    ASSERT_TRUE(loadFixture(u"one_form_title.html"_s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<QString> messages;
        const FillTrace trace = AutoFillPageAndWait(
            page(), c.plan, c.profile, 1, [&](const QString& m) { messages.push_back(m); });
        EXPECT_EQ(trace.outcome, c.outcome);
        EXPECT_EQ(trace.roundTrips, 0);
        EXPECT_EQ(messages, c.message ? std::vector<QString> { kNoProjectMessage } : std::vector<QString> {});
        EXPECT_EQ(values().value(u"t"_s), u"old"_s);
    }
}

TEST_F(FillWeb, PagesWithoutAnHtmlDocument)
{
    ASSERT_TRUE(loadFixture(u"pixel.png"_s));
    FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    EXPECT_EQ(trace.outcome, FillTrace::Outcome::NoDocument);
    EXPECT_EQ(trace.contentType, u"image/png"_s);
    EXPECT_TRUE(trace.steps.isEmpty());

    ASSERT_TRUE(load(QUrl(u"about:blank"_s)));
    trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    EXPECT_EQ(trace.error, QString());
    EXPECT_EQ(trace.outcome, FillTrace::Outcome::Completed);
    EXPECT_EQ(trace.filledCount(), 0);
}

TEST_F(FillWeb, NamesAndValuesWithQuotesBracketsAndAccents)
{
    FillPlan plan;
    plan.id = u"odd"_s;
    plan.groups.push_back({ u"odd"_s, 0, 4 });
    const QString source = u"Value"_s;
    for (const QString& name : { u"a\"b"_s, u"x[1]'"_s, u"oraș ț"_s, u"</script>"_s })
        plan.steps.push_back({ FillPrimitive::FillByName, name, source, 0, 1 });
    const QString value = u"\")}); throw 1; // </script> ă\u2028"_s;

    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    page()->setHtml(u"<!DOCTYPE html><form><input id=a name='a\"b'><input id=b name=\"x[1]'\">"
                    "<input id=c name='oraș ț'><textarea id=d name='</script>'></textarea></form>"_s,
        QUrl(s_server->url(u"/odd.html"_s)));
    ASSERT_TRUE(finished.wait(20000));
    const FillTrace trace = RunFillPlanAndWait(page(), plan, { { source, value } });
    EXPECT_EQ(trace.outcome, FillTrace::Outcome::Completed);
    EXPECT_EQ(trace.filledCount(), 4);
    const QHash<QString, QString> now = values();
    for (const QString& id : { u"a"_s, u"b"_s, u"c"_s, u"d"_s })
        EXPECT_EQ(now.value(id), value) << id.toStdString();
}

} // namespace

TEST_F(FillWeb, SmartPassFillsByEachSignalAndLeavesWhatAPersonWouldNot)
{
    ASSERT_TRUE(loadFixture(u"smart.html"_s));
    FillProfile profile = Website();
    profile.smart = true;
    const FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, 1, {});
    ASSERT_EQ(trace.outcome, FillTrace::Outcome::Completed) << trace.error.toStdString();
    const auto v = values();

    struct Filled
    {
        const char* id;
        QString value;
        const char* signal; // nullptr: filled by the fixed plan
    };
    const Filled filled[] = {
        { "em", u"ana@site.test"_s, nullptr }, // the hidden field of that name is passed over
        { "ac", u"ana@site.test"_s, "autocomplete" }, { "ty", u"http://site.test/"_s, "type" },
        { "site", u"http://site.test/"_s, "type" }, // the plan's title step yields to type=url
        { "lf", u"0740 000 000"_s, "label" }, { "wl", u"Cluj"_s, "label" },
        { "al", u"seo, links"_s, "aria-label" }, { "alb", u"Ana Pop"_s, "aria-labelledby" },
        { "ph", u"Site Title"_s, "placeholder" }, { "nm", u"Site description"_s, "name" },
        { "nb", u"http://site.test/thumb.png"_s, "nearby text" },
        { "lg", u"http://site.test/thumb.png"_s, "label" }, // which address a type=url field wants
        { "sl", u"Ana Pop"_s, "aria-labelledby" }, // the field's own label, not "Site Name"
        { "sn", u"Site Title"_s, "legend" }, // a bare "Name" in the site's section
        { "pt", u"Site news"_s, "label" }, { "ok", u"Ana Pop"_s, "label" },
        { "bs", u"http://site.test/"_s, "label" }, // a bare scheme is no value
        { "tt", u"ana@site.test"_s, "title" },
        { "ns", u"ana@site.test"_s, "type" }, // "no spam" is a hint, not a newsletter
        { "ha", u"Cluj"_s, "nearby text" }, // named only by the hint after it
        { "r1", u"Site Title"_s, "label" }, // a password to edit the entry later: no login form
        { "r3", u"seo, links"_s, "label" },
        { "fn", u"Site Title"_s, "label" }, // a forum's or a link's name is its title
        { "ln", u"Site Title"_s, "label" },
        { "cn", u"Ana Pop"_s, "label" }, // a person, though the website is named after
        { "t1", u"Site Title"_s, "label" }, // the first of numbered rows
        { "u1", u"http://site.test/"_s, "label" },
        { "bn", u"http://site.test/thumb.png"_s,
            "label" }, // a banner's address is an image's, not the site's
    };
    QHash<QString, QString> signalOf;
    for (const SmartFill& f : trace.smartFills)
        signalOf.insert(f.element.id, f.signal);
    for (const Filled& f : filled) {
        SCOPED_TRACE(f.id);
        const QString id = QString::fromLatin1(f.id);
        EXPECT_EQ(v.value(id), f.value);
        if (f.signal)
            EXPECT_EQ(signalOf.value(id).toStdString(), f.signal);
        else
            EXPECT_FALSE(signalOf.contains(id));
    }
    // Inside an open shadow root the field is filled too.
    EXPECT_EQ(pageEval(u"document.getElementById('host').shadowRoot.getElementById('sh').value"_s).toString(),
        u"http://site.test/rss"_s);

    const char* untouched[] = { "q", "le", "hid", "dfr", "rl", "cap", "tok", "dis", "ro", "cb", "fi", "hp",
        "ru", "off", "ti", "hh", "co", "ten", "ta", "sm", "lpn", "nl", "zs", "tp", "lv", "af", "fl", "ne",
        "cf", "vh", "op", "cl", "sr", "fx", "sy", "px", "xp", "om", "ck", "rp", "qa", "t2", "u2", "sk" };
    // "ta": a text area holds prose; "zs", "tp", "lv": traps the plan's names would fill; "fl": a lone
    // field outside the forms; "vh", "op", "cl", "sr": invisible, transparent, clipped to nothing or
    // inside a box of a pixel; "fx" … "rp": a fax, a messenger handle, settings of the tool behind the
    // form and the page holding the link back are none of the profile's; "qa": a challenge;
    // "t2", "u2": rows after the first; "sk": a search box the plan's "keyword" step would fill
    for (const char* id : untouched) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(v.value(QString::fromLatin1(id)).isEmpty())
            << v.value(QString::fromLatin1(id)).toStdString();
    }
    EXPECT_EQ(v.value(u"pre"_s), u"keep me"_s);
    EXPECT_EQ(pageEval(u"document.querySelector('iframe').contentDocument.getElementById('inner').value"_s)
                  .toString(),
        QString());

    // Smart fills are outlined for the user to check; plan fills are not.
    EXPECT_FALSE(pageEval(u"document.getElementById('ph').style.outlineStyle"_s).toString().isEmpty());
    EXPECT_TRUE(pageEval(u"document.getElementById('em').style.outlineStyle"_s).toString().isEmpty());

    // Held-back plan steps say why.
    QStringList reasons;
    for (const SkippedFill& s : trace.skippedFills)
        reasons.append(s.element.id + u':' + s.reason);
    EXPECT_TRUE(reasons.contains(u"hid:hidden=never"_s)) << reasons.join(u' ').toStdString();
    EXPECT_TRUE(reasons.contains(u"site:type=url"_s)) << reasons.join(u' ').toStdString();
    EXPECT_TRUE(reasons.contains(u"zs:invisible"_s)) << reasons.join(u' ').toStdString();
    EXPECT_TRUE(reasons.contains(u"tp:out of the tab order"_s)) << reasons.join(u' ').toStdString();
    EXPECT_TRUE(reasons.contains(u"vh:invisible"_s)) << reasons.join(u' ').toStdString();
    EXPECT_TRUE(reasons.contains(u"sk:search form"_s)) << reasons.join(u' ').toStdString();
    EXPECT_EQ(trace.toJson(WebsiteFillPlan()).value(u"smart"_s).toArray().size(), trace.smartFills.size());
}

TEST_F(FillWeb, SmartPassReadsBareWordsThroughTheirForm)
{
    struct Case
    {
        const char* what;
        const FillPlan& plan;
        FillProfile profile;
        std::vector<std::pair<const char*, QString>> expect; // id -> value
    };
    const Case cases[] = {
        // A bare "Name" beside an address and a description, with no title: the link's title; in a
        // comment form, the person's name. A bare "URL" on a feed page: the feed's address, unless
        // the form has a feed field of its own.
        { "website", WebsiteFillPlan(), Website(),
            { { "ln", u"Site Title"_s }, { "lu", u"http://site.test/"_s }, { "cn", u"Ana Pop"_s },
                { "cu", u"http://site.test/"_s }, { "fu", u"http://site.test/"_s } } },
        { "feed", FeedFillPlan(), Feed(),
            { { "fu", u"http://site.test/feed.xml"_s }, { "bf", u"http://site.test/feed.xml"_s },
                { "bu", u"http://site.test/"_s } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loadFixture(u"bare_words.html"_s));
        FillProfile profile = c.profile;
        profile.smart = true;
        const FillTrace trace = AutoFillPageAndWait(page(), c.plan, profile, 1, {});
        ASSERT_EQ(trace.outcome, FillTrace::Outcome::Completed) << trace.error.toStdString();
        const auto v = values();
        for (const auto& [id, value] : c.expect)
            EXPECT_EQ(v.value(QLatin1String(id)), value) << id;
    }
}

TEST_F(FillWeb, SmartPassFindsFieldsWithAndWithoutShadowRootsAndAnnouncesItsValues)
{
    // Shadow roots are looked for before the fields are read: none at all, and
    // one held by a custom element, must both give every field.
    for (const bool customHost : { false, true }) {
        SCOPED_TRACE(customHost ? "custom element host" : "no shadow root");
        ASSERT_TRUE(loadFixture(customHost ? u"smart_custom_host.html"_s : u"smart_plain.html"_s));
        FillProfile profile = Website();
        profile.smart = true;
        const FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, 1, {});
        ASSERT_EQ(trace.outcome, FillTrace::Outcome::Completed) << trace.error.toStdString();
        const auto v = values();
        EXPECT_EQ(v.value(u"t"_s), u"Site Title"_s);
        EXPECT_EQ(v.value(u"n"_s), u"Ana Pop"_s); // fixed: shown, though without an offset parent
        EXPECT_EQ(v.value(u"u"_s), QString()); // not displayed
        if (customHost)
            EXPECT_EQ(pageEval(u"document.querySelector('fill-box').shadowRoot.getElementById('m').value"_s)
                          .toString(),
                u"ana@site.test"_s);
        // Two events for each light-tree field, sent once every value is in.
        EXPECT_EQ(pageEval(u"window.events"_s).toInt(), 4);
        EXPECT_EQ(pageEval(u"window.seen"_s).toString(), u"Ana Pop"_s);
    }
}

TEST_F(FillWeb, SmartPassIsOffByDefault)
{
    ASSERT_TRUE(loadFixture(u"smart.html"_s));
    const FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {});
    const auto v = values();
    EXPECT_EQ(v.value(u"hid"_s), u"ana@site.test"_s); // the written rule: first of the name
    EXPECT_EQ(v.value(u"site"_s), u"Site Title"_s);
    EXPECT_TRUE(v.value(u"ph"_s).isEmpty());
    EXPECT_TRUE(trace.smartFills.isEmpty());
    EXPECT_FALSE(trace.toJson(WebsiteFillPlan()).contains(u"smart"_s));
}

// One smart run given as the page gets it, with or without looking at every
// field; the answer as the page gives it.
QJsonObject RunSmart(QWebEnginePage* page, const FillPlan& plan, const FillProfile& profile, bool everyField)
{
    FillValues values = profile.values;
    FillOptions options;
    options.smart = true;
    if (!profile.titles.isEmpty())
        values.insert(S(FillSource::ChosenTitle), profile.titles.first());
    if (!profile.descriptions.isEmpty())
        values.insert(S(FillSource::ChosenDescription), profile.descriptions.first());
    QJsonObject request = FillRequest(plan, values, options);
    QJsonObject smart = request.value(u"smart"_s).toObject();
    smart.insert(u"everyField"_s, everyField);
    request.insert(u"smart"_s, smart);
    QString answer;
    bool done = false;
    page->runJavaScript(FillScript(request), QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        answer = v.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        return {};
    return QJsonDocument::fromJson(answer.toUtf8()).object();
}

TEST_F(FillWeb, SmartPassReadingTheMarkupFillsWhatLookingAtEveryFieldFills)
{
    // The pass reads the page's markup once and looks closely only at the
    // fields whose signals may hold a listed word. Looking at every field
    // must come to the same fills: on the whole corpus, on this suite's
    // smart pages and on markup that is hard to read at once.
    QStringList pages;
    const QDir corpus(QStringLiteral(VELMORA_FIXTURES "/forms"));
    for (const QString& file : corpus.entryList({ u"*.html"_s }, QDir::Files, QDir::Name))
        pages.append(u"forms/"_s + file);
    for (const char* file : { "smart.html", "smart_plain.html", "smart_custom_host.html", "smart_scan.html" })
        pages.append(u"fill/"_s + QLatin1String(file));
    // The hard page once more, its comments, scripts and templates rid of
    // control markup, so that it is read at once instead of tag by tag; its
    // password field, named by its form, moved into that form instead.
    pages.append(u"fill/smart_scan.html?at-once"_s);
    const QString riddance = uR"((() => {
        document.querySelectorAll('template, noscript').forEach((n) => n.remove());
        document.querySelectorAll('script, style').forEach((n) => {
            if (/<(input|label)/.test(n.textContent))
                n.textContent = '';
        });
        const walk = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
        const comments = [];
        while (walk.nextNode())
            comments.push(walk.currentNode);
        comments.forEach((c) => c.remove());
        const owned = document.querySelector('[form]');
        owned.removeAttribute('form');
        document.getElementById('login').append(owned);
        return true;
    })())"_s;
    ASSERT_GE(pages.size(), 34);
    // Pages with an open shadow root or markup in an attribute (a frame's
    // srcdoc) are read field by field.
    const auto fieldByField = [](const QString& file) {
        for (const char16_t* part : { u"smart.html", u"custom_host", u"shadow_", u"laravel_floating",
                 u"engine_iframe", u"katalog_blogow", u"custom_elements", u"director_web_asp",
                 u"ultimate_blogroll", u"lobsters_submit" })
            if (file.contains(QStringView(part)))
                return true;
        return false;
    };
    const auto closeLookPages = std::count_if(pages.begin(), pages.end(), fieldByField);
    int scanned = 0;
    for (const QString& file : pages) {
        SCOPED_TRACE(file.toStdString());
        const bool feed = file.contains(u"/feed_"_s), pad = file.contains(u"/pad_"_s),
                   engine = file.contains(u"/engine_"_s);
        const FillPlan& plan = feed ? FeedFillPlan()
            : pad                   ? PadFillPlan()
            : engine                ? EngineFillPlan()
                                    : WebsiteFillPlan();
        const FillProfile profile = feed ? Feed() : pad ? Product() : engine ? Engine() : Website();
        QJsonObject answer[2];
        QJsonArray controls[2];
        for (const bool everyField : { true, false }) {
            ASSERT_TRUE(load(QUrl(s_server->url(u"/fixtures/"_s + file))));
            if (file.endsWith(u"?at-once"_s))
                ASSERT_TRUE(pageEval(riddance).toBool());
            answer[everyField] = RunSmart(page(), plan, profile, !everyField);
            controls[everyField] = ReadFormControlsAndWait(page());
        }
        ASSERT_FALSE(answer[0].isEmpty());
        EXPECT_FALSE(answer[0].contains(u"fatal"_s)) << answer[0].value(u"fatal"_s).toString().toStdString();
        for (const char* key : { "smart", "skipped", "steps" })
            EXPECT_EQ(answer[0].value(QLatin1String(key)), answer[1].value(QLatin1String(key))) << key;
        EXPECT_EQ(controls[0], controls[1]);
        const QJsonObject looked = answer[1].value(u"smartLooked"_s).toObject();
        EXPECT_EQ(looked.value(u"scanned"_s).toBool(), !fieldByField(file));
        scanned += looked.value(u"scanned"_s).toBool();
        // The hard page is read tag by tag; the same without controls in its
        // comments, scripts and templates, at once.
        if (file.contains(u"smart_scan"_s))
            EXPECT_EQ(looked.value(u"atOnce"_s).toBool(), file.contains(u"at-once"_s));
    }
    EXPECT_EQ(scanned, pages.size() - closeLookPages);

    // On a large page the close look is kept for the few fields that may
    // mean something.
    QString html = u"<!DOCTYPE html><html><body><form><label for=\"t\">Site title</label><input id=\"t\">"_s;
    for (int i = 0; i < 2000; ++i)
        html += u"<div><label for=\"o%1\">Quantity %1</label><input id=\"o%1\" name=\"qty[%1]\"></div>"_s.arg(
            i);
    html += u"</form></body></html>"_s;
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    page()->setHtml(html, QUrl(u"http://bench.test/"_s));
    ASSERT_TRUE(finished.wait(20000));
    const QJsonObject answer = RunSmart(page(), WebsiteFillPlan(), Website(), false);
    const QJsonObject looked = answer.value(u"smartLooked"_s).toObject();
    EXPECT_TRUE(looked.value(u"scanned"_s).toBool());
    EXPECT_EQ(looked.value(u"fields"_s).toInt(), 1);
    EXPECT_EQ(answer.value(u"smart"_s).toArray().size(), 1);
}

TEST_F(FillWeb, DrawnTextLongerThanTheFieldIsReplacedByOneThatFits)
{
    FillProfile profile = Website();
    profile.titles
        = { u"A title far too long for the field"_s, u"Fits here"_s, u"Another title that will not fit"_s };
    profile.descriptions = { u"Handmade garden tools with a warranty"_s };
    // Whatever title is drawn, the 10-character field gets the longest that fits.
    for (quint32 seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(loadFixture(u"maxlength.html"_s));
        AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, seed, {});
        const auto v = values();
        EXPECT_EQ(v.value(u"t"_s), u"Fits here"_s);
        // No entry fits 20 characters: cut at the last word boundary.
        EXPECT_EQ(v.value(u"d"_s), u"Handmade garden"_s);
        EXPECT_EQ(v.value(u"du"_s), u"Handmade garden tools with a warranty"_s);
    }
}

TEST_F(FillWeb, EveryValueFitsItsFieldOrIsLeftOutWithTheReason)
{
    FillProfile profile = Website();
    profile.values.insert(S(FillSource::WebsiteKeywords), u"garden tools, hand tools, warranties"_s); // 36
    for (const bool smart : { false, true }) {
        SCOPED_TRACE(smart ? "smart fill on" : "the plan alone");
        profile.smart = smart;
        ASSERT_TRUE(loadFixture(u"maxlength.html"_s));
        const FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, 1, {});
        const auto v = values();
        // Keywords are cut after the last whole one that fits 30 characters.
        EXPECT_EQ(v.value(u"k"_s), u"garden tools, hand tools"_s);
        // An address, e-mail or phone cut short would be a wrong one.
        QStringList reasons;
        for (const SkippedFill& s : trace.skippedFills)
            reasons.append(s.element.id + u':' + s.reason);
        for (const auto& [id, reason] :
            { std::pair { "u", "17 of 12" }, { "e", "13 of 8" }, { "p", "12 of 5" } }) {
            EXPECT_EQ(v.value(QLatin1String(id)), QString()) << id;
            EXPECT_TRUE(reasons.contains(
                QLatin1String(id) + u":longer than the field: "_s + QLatin1String(reason) + u" characters"_s))
                << reasons.join(u' ').toStdString();
        }
        EXPECT_EQ(
            trace.toJson(WebsiteFillPlan()).value(u"skipped"_s).toArray().size(), trace.skippedFills.size());
    }
}

TEST_F(FillWeb, ALaterRunCountsWhatThePageHoldsAndKeepsWhatTheUserTyped)
{
    ASSERT_TRUE(loadFixture(u"smart.html"_s));
    FillProfile profile = Website();
    profile.smart = true;
    const FillTrace first = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, 1, {});
    ASSERT_GT(first.smartFills.size(), 10);
    EXPECT_GT(first.holding, first.smartFills.size());
    // The page is filled again when it reports idle once more: the smart
    // fields are no longer empty, and the count must not drop to the plan's.
    const FillTrace again = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, 1, {});
    QStringList refilled;
    for (const SmartFill& f : again.smartFills)
        refilled.append(f.element.id);
    EXPECT_TRUE(again.smartFills.isEmpty()) << refilled.join(u' ').toStdString();
    EXPECT_EQ(again.holding, first.holding);

    // What the user types, or clears, stays as they left it.
    m_view->activateWindow();
    m_view->focusProxy()->setFocus();
    for (const auto& [id, typed] : { std::pair { "ph", u""_s }, { "em", u"Mine"_s } }) {
        ASSERT_TRUE(pageEval(u"(() => { const f = document.getElementById('%1'); f.focus(); f.select(); "
                             "return document.activeElement === f; })()"_s.arg(QLatin1String(id)))
                        .toBool());
        QTest::keyClick(m_view->focusProxy(), Qt::Key_Backspace);
        QTest::keyClicks(m_view->focusProxy(), typed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return values().value(QLatin1String(id)) == typed; }, 5000)) << id;
    }
    const FillTrace third = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, 1, {});
    const auto v = values();
    EXPECT_EQ(v.value(u"ph"_s), QString());
    EXPECT_EQ(v.value(u"em"_s), u"Mine"_s);
    EXPECT_EQ(third.holding, first.holding - 2);
    QStringList reasons;
    for (const SkippedFill& s : third.skippedFills)
        reasons.append(s.element.id + u':' + s.reason);
    EXPECT_TRUE(reasons.contains(u"em:changed by the user"_s)) << reasons.join(u' ').toStdString();
}

TEST_F(FillWeb, FieldsShownLaterAreFilledWithoutFillAgainAndTypedValuesStay)
{
    ASSERT_TRUE(loadFixture(u"category.html"_s));
    FillProfile profile = Website();
    profile.titles = { u"First title"_s, u"Second title"_s, u"Third title"_s };
    profile.smart = true;
    QList<FillTrace> refills;
    const quint32 seed = 5;
    const FillTrace first = AutoFillPageAndWait(page(), WebsiteFillPlan(), profile, seed, {});
    ASSERT_TRUE(first.smartFills.isEmpty()); // nothing is shown yet
    PageRefill* refill = PageRefill::Of(page(), [&](quint32 drawn) {
        AutoFillPage(
            page(), WebsiteFillPlan(), profile, drawn, {}, [&](const FillTrace& t) { refills.append(t); });
    });
    refill->Watch(seed);

    // The user picks a category; the page shows the rest of its form.
    ASSERT_TRUE(pageEval(u"const c = document.getElementById('cat'); c.value = '7'; "
                         "c.dispatchEvent(new Event('change')); true"_s)
                    .toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return values().value(u"m"_s) == u"ana@site.test"_s; }, 5000));
    EXPECT_EQ(values().value(u"t"_s), first.title); // the title drawn for the page
    ASSERT_EQ(refills.size(), 1);
    EXPECT_EQ(refills.first().smartFills.size(), 2);

    // A value the user typed survives the next refill.
    ASSERT_TRUE(pageEval(u"const f = document.getElementById('t'); f.focus(); f.select(); true"_s).toBool());
    QTest::keyClicks(m_view->focusProxy(), u"Typed"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return values().value(u"t"_s) == u"Typed"_s; }, 5000));
    ASSERT_TRUE(pageEval(u"addStep(); true"_s).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return values().value(u"u"_s) == u"http://site.test/"_s; }, 5000));
    EXPECT_EQ(values().value(u"t"_s), u"Typed"_s);
    EXPECT_EQ(refills.size(), 2);

    // A page that adds fields forever is filled again ten times, no more.
    ASSERT_TRUE(pageEval(u"addForever(); true"_s).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refill->Refills() == PageRefill::kMaxRefills; }, 20000));
    EXPECT_FALSE(refill->Watching());
    EXPECT_FALSE(QTest::qWaitFor([&] { return refills.size() > PageRefill::kMaxRefills; }, 1500));

    // A new document is watched again after its first smart run.
    ASSERT_TRUE(loadFixture(u"category.html"_s));
    EXPECT_EQ(refill->Refills(), 0);
}

TEST_F(FillWeb, SmartFillOverTheLabelledCorpusFillsNothingWrongAndKeepsItsRightFills)
{
    // Raised as the rules learn; pages still marked pending wait for theirs.
    constexpr int kRightAtLeast = 1021;
    const QJsonObject manifest = test::ReadCorpusManifest(QStringLiteral(VELMORA_FIXTURES "/forms"));
    ASSERT_FALSE(manifest.isEmpty());
    test::CorpusRun run;
    run.smart = true;
    run.skipPending = true;
    run.urlOf = [](const QString& file) { return QUrl(s_server->url(u"/fixtures/forms/"_s + file)); };
    const test::CorpusScore score = test::ScoreCorpus(*page(), manifest, run);
    EXPECT_GT(score.pages, 0);
    EXPECT_TRUE(score.problems.isEmpty()) << score.problems.join(u'\n').toStdString();
    EXPECT_EQ(score.wrong, 0) << score.wrongFills.join(u'\n').toStdString();
    EXPECT_GE(score.right, kRightAtLeast) << score.verdicts.join(u'\n').toStdString();
    std::printf("corpus: %d pages, %d of %d fields right, %d wrong of %d\n", score.pages, score.right,
        score.expected, score.wrong, score.fields);
}

TEST_F(FillWeb, AHungOrDeadPageIsGivenUpOnceWithTheCountUnknown)
{
    struct Case
    {
        const char* what;
        bool kill; // the renderer is killed while the fill waits
        int timeoutMs;
        FillTrace::Outcome outcome;
        const char* says;
    };
    const Case cases[] = {
        { "a page script that never ends", false, 1500, FillTrace::Outcome::PageHung,
            "did not answer within 1.5 s" },
        { "the renderer killed", true, 60000, FillTrace::Outcome::RendererGone,
            "renderer process was killed" },
    };
    for (const Case& c : cases) {
        SetUp(); // a fresh view and renderer for each case
        ASSERT_TRUE(loadFixture(u"hung.html"_s)) << c.what;
        QTest::qWait(300); // the page's loop has begun
        const qint64 renderer = page()->renderProcessPid();
        ASSERT_GT(renderer, 0) << c.what;
        if (c.kill)
            QTimer::singleShot(300, [renderer] { ::kill(pid_t(renderer), SIGKILL); });
        // A renderer's end must be noticed at once: waiting out the minute's
        // time-out would give PageHung instead.
        const FillTrace trace = AutoFillPageAndWait(page(), WebsiteFillPlan(), Website(), 1, {}, c.timeoutMs);
        EXPECT_EQ(trace.outcome, c.outcome) << c.what;
        EXPECT_TRUE(trace.error.contains(QLatin1String(c.says)))
            << c.what << ": " << trace.error.toStdString();
        EXPECT_TRUE(trace.error.contains(u"unknown"_s)) << c.what;
        EXPECT_FALSE(trace.filledKnown) << c.what;
        EXPECT_TRUE(trace.toJson(WebsiteFillPlan()).value(u"filled"_s).isNull()) << c.what;
    }
}
