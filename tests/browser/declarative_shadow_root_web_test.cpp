// Tests that fields inside shadow roots declared in the markup are filled like those a script attaches.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include "browser/fill_engine.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The same form twice: in a shadow root the markup declares, and in one a
// page script attaches.
const char kDeclared[] = R"(<!DOCTYPE html><html><body><form>
<div id="host"><template shadowrootmode="open">
  <label for="sh">RSS feed</label><input id="sh"><label for="ow">Your name</label><input id="ow">
</template></div></form></body></html>)";
// The same fields built by a page script, the case every engine supports and the baseline for the
// declared one.
const char kAttached[] = R"(<!DOCTYPE html><html><body><form><div id="host"></div></form><script>
  document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML
    = '<label for="sh">RSS feed</label><input id="sh"><label for="ow">Your name</label><input id="ow">';
</script></body></html>)";

// Each run gets the served path, "/attached" or "/declared", as its parameter.
class DeclarativeShadowRoot : public ::testing::TestWithParam<const char*>
{
protected:
    // One server serves both pages for the whole suite. Routes are registered before start so
    // neither request misses its handler.
    static void SetUpTestSuite()
    {
        s_server = new test::TestServer;
        s_server->server().Get("/declared",
            [](const httplib::Request&, httplib::Response& res) { res.set_content(kDeclared, "text/html"); });
        s_server->server().Get("/attached",
            [](const httplib::Request&, httplib::Response& res) { res.set_content(kAttached, "text/html"); });
        s_server->start();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // Runs script in the page's own world and spins the event loop up to 10 s for the answer. On a
    // timeout it records a failure and returns an invalid QVariant.
    QVariant eval(const QString& script)
    {
        QVariant result;
        bool done = false;
        m_page.runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            ADD_FAILURE() << "the page did not answer " << script.toStdString();
        return result;
    }

    void SetUp() override
    {
        // Smart fill passes over fields with no size, so the page is shown.
        m_view.resize(800, 600);
        m_view.show();
    }

    static inline test::TestServer* s_server = nullptr;
    QWebEngineView m_view;
    // Bound to the view's page, so m_view must stay declared before this member to be constructed
    // first.
    QWebEnginePage& m_page = *m_view.page();
};

TEST_P(DeclarativeShadowRoot, FieldsInsideAreFilled)
{
    // The spy is attached before load so loadFinished cannot fire unseen; the first argument is
    // the load's success flag.
    QSignalSpy finished(&m_page, &QWebEnginePage::loadFinished);
    m_page.load(QUrl(s_server->url(QString::fromLatin1(GetParam()))));
    ASSERT_TRUE(finished.wait(20000) && finished.first().first().toBool());
    // No shadow root on the host means the engine attached none, so the fields never reached the
    // document.
    if (eval(u"!!document.getElementById('host').shadowRoot"_s) != QVariant(true)) {
        // Older engines keep such a template inert: the form is not on the page at all.
        ASSERT_STREQ(GetParam(), "/declared") << "a script-attached root is always there";
        // Skipping is allowed only when the engine lacks the attribute altogether; knowing it yet
        // attaching no root fails the test.
        ASSERT_EQ(eval(u"'shadowRootMode' in HTMLTemplateElement.prototype"_s), QVariant(false))
            << "the engine knows the attribute yet attached no root";
        GTEST_SKIP() << "Chromium " << qWebEngineChromiumVersion()
                     << " does not know <template shadowrootmode>; the form never reaches the page";
    }

    // Project "demo" with one title and one description, so every draw gives the same text. The
    // RSS address and author name are the values the two fields expect.
    FillProfile profile { u"demo"_s, { u"Site Title"_s }, { u"Site description"_s },
        { { QString::fromUtf16(FillSource::AuthorName), u"Ana Pop"_s },
            { QString::fromUtf16(FillSource::AuthorEmail), u"ana@site.test"_s },
            { QString::fromUtf16(FillSource::WebsiteUrl), u"http://site.test/"_s },
            { QString::fromUtf16(FillSource::ExtraRSSAdress), u"http://site.test/rss"_s } } };
    // Turns on the smart pass, which the suite's other tests show filling fields inside open
    // shadow roots.
    profile.smart = true;
    // Seed 1 with no message callback; the run must complete for the values below to count.
    const FillTrace trace = AutoFillPageAndWait(&m_page, WebsiteFillPlan(), profile, 1, {});
    ASSERT_EQ(trace.outcome, FillTrace::Outcome::Completed) << trace.error.toStdString();
    // Reads each value through the host's shadowRoot in the page's own world, since the fields are
    // not in the light tree.
    const QString root = u"document.getElementById('host').shadowRoot.getElementById('%1').value"_s;
    EXPECT_EQ(eval(root.arg(u"sh"_s)).toString(), u"http://site.test/rss"_s);
    EXPECT_EQ(eval(root.arg(u"ow"_s)).toString(), u"Ana Pop"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, DeclarativeShadowRoot, ::testing::Values("/attached", "/declared"), [](const auto& info) {
        // The second character tells the paths apart: "/attached" gives 'a' and AttachedByScript,
        // while "/declared" gives DeclaredInMarkup.
        return std::string(info.param[1] == 'a' ? "AttachedByScript" : "DeclaredInMarkup");
    });

} // namespace
