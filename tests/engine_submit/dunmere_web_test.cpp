// Tests of Dunmere's window in the real browser against a local server.
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "browser/fill_engine.h"
#include "common/data_folder.h"
#include "common/endpoints.h"
#include "common/ini_file.h"
#include "common/own_settings.h"
#include "common/settings.h"
#include "engine_submit/dunmere.h"
#include "support/restricted_page.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The page has two fields named url, and only the first is filled. The select takes the option
// whose value equals the address.
constexpr char kAddUrlPage[] = R"(<html><body><form>
<input name="url" id="first"><input name="url" id="second">
<select name="site_url" id="select"><option value="">choose</option><option value="http://www.example.com">yours</option></select>
</form><a id="next" href="/next.html">next</a></body></html>)";

// An add-URL form whose address field has no name the engine plan knows.
constexpr char kLabelledPage[] = R"(<html><body><form>
<label for="f7">Your website address</label><input id="f7" name="field7">
<label for="f8">Your e-mail</label><input id="f8" name="field8">
</form></body></html>)";

// This page is reached through the "next" link and has one field, whose name must still be
// recognised.
constexpr char kNextPage[]
    = R"(<html><body><form><input name="submit_website__url" id="only"></form></body></html>)";

// The fixture serves the engine pages from a local server and logs each request target. Four
// engine keys point at the server root and one at "/slow". The window is then shown, and each
// AutoFilled signal is logged together with the browser path at that moment.
class DunmereWindow : public ::testing::Test
{
protected:
    // Settings are read from the program folder, once for the whole suite.
    static void SetUpTestSuite() { UseSettingsFromProgramFolder(); }

    void SetUp() override
    {
        auto& s = m_server.server();
        // page(html) returns a handler that logs req.target under the mutex, since it runs on a
        // server thread, and then serves the html.
        auto page = [this](const char* html) {
            return [this, html](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard lock(m_mutex);
                    m_targets.push_back(req.target);
                }
                res.set_content(html, "text/html");
            };
        };
        s.Get("/addurl", page(kAddUrlPage));
        s.Get("/webmaster/SubmitSitePage.aspx", page(kAddUrlPage));
        s.Get("/next.html", page(kNextPage));
        s.Get("/labelled/addurl", page(kLabelledPage));
        s.Get("/slow/addurl",
            page(R"(<html><body><input name="url" id="first"><img src="/pause.png"></body></html>)"));
        // The image takes 1200 ms before it answers 404, which keeps the page loading long enough
        // to observe the progress bar.
        s.Get("/pause.png", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            res.status = 404;
        });
        m_server.start();
        for (const char* key : { "AddUrlGoogle", "AddUrlYahoo", "AddUrlBing", "AddUrlWhatUSeek" })
            OverrideEndpoint(QLatin1String(key), m_server.url(u""_s));
        OverrideEndpoint(u"AddUrlOkidoki"_s, m_server.url(u"/slow"_s));

        m_window = std::make_unique<TDunmere>();
        // The path is read when the signal arrives, so each fill is tied to the page that has just
        // loaded.
        QObject::connect(m_window.get(), &TDunmere::AutoFilled, [this](const FillTrace& trace) {
            m_fills.append({ browser()->url().path(), trace });
        });
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override { ClearEndpointOverrides(); }

    template <typename T> T* find(const char* name) const
    {
        // A missing control is reported through EXPECT_NE, and the null pointer is still returned.
        T* control = m_window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QWebEngineView* browser() const { return m_window->findChild<QWebEngineView*>(u"Browser"_s); }

    // Submits to the entry and waits until the fill after the load of `path` ran.
    void submit(const QString& entry, const QString& path)
    {
        find<QComboBox>("SubMitEngine")->setCurrentText(entry);
        // The list is cleared before the click so that a fill from an earlier load of the same
        // path cannot satisfy the wait.
        m_fills.clear();
        QTest::mouseClick(find<QPushButton>("SubmitBtn"), Qt::LeftButton);
        waitForFill(path);
    }

    void waitForFill(const QString& path)
    {
        // Only the most recent fill counts, and it must come from the given path within 20
        // seconds.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !m_fills.isEmpty() && m_fills.last().first == path; }, 20000))
            << path.toStdString();
    }

    QHash<QString, QString> values()
    {
        QHash<QString, QString> out;
        // The map is keyed by element id, so the values of controls that share an id overwrite
        // each other.
        for (const QJsonValue& v : ReadFormControlsAndWait(browser()->page()))
            out.insert(v.toObject().value(u"id"_s).toString(), v.toObject().value(u"value"_s).toString());
        return out;
    }

    // Members are destroyed in reverse order, so the window goes before the server and the data
    // folder it uses.
    test::TempDataFolder m_data;
    test::TestServer m_server;
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
    QList<std::pair<QString, FillTrace>> m_fills;
    std::unique_ptr<TDunmere> m_window;
};

TEST_F(DunmereWindow, GoogleGetsTheAddressInItsQueryAndTheFirstFieldsAreFilled)
{
    test::ExpectRestricted(browser()->page());
    // The default entry and the address come up without a scheme, and the scheme is added when the
    // address is sent.
    EXPECT_EQ(find<QComboBox>("SubMitEngine")->currentText(), u"Google.com"_s);
    EXPECT_EQ(find<QLineEdit>("SubmitUrl")->text(), u"www.example.com"_s);
    submit(u"Google.com"_s, u"/addurl"_s);
    {
        std::lock_guard lock(m_mutex);
        ASSERT_EQ(m_targets.size(), 1u);
        // Exactly one request arrives. The address sits unencoded in q, followed by an empty dq.
        EXPECT_EQ(m_targets[0], "/addurl?q=http://www.example.com&dq=");
    }
    const auto filled = values();
    EXPECT_EQ(filled.value(u"first"_s), u"http://www.example.com"_s);
    // The second field shares the name url but is left empty.
    EXPECT_EQ(filled.value(u"second"_s), u""_s);
    EXPECT_EQ(filled.value(u"select"_s), u"http://www.example.com"_s);
}

TEST_F(DunmereWindow, EveryLoadIsFilledWithTheAddressOfThatMoment)
{
    submit(u"Bing.com"_s, u"/webmaster/SubmitSitePage.aspx"_s);
    {
        std::lock_guard lock(m_mutex);
        EXPECT_EQ(m_targets.back(), "/webmaster/SubmitSitePage.aspx");
    }
    EXPECT_EQ(values().value(u"first"_s), u"http://www.example.com"_s);

    // The address changes after the first fill. Clicking the page link starts a new load, and that
    // fill uses the new text.
    find<QLineEdit>("SubmitUrl")->setText(u"www.changed.org"_s);
    browser()->page()->runJavaScript(u"document.getElementById('next').click()"_s);
    waitForFill(u"/next.html"_s);
    EXPECT_EQ(values().value(u"only"_s), u"http://www.changed.org"_s);
}

TEST_F(DunmereWindow, TheBarAndCursorShowALoadInProgress)
{
    auto* bar = find<QProgressBar>("ProgressBar");
    // The bar stays hidden while no page is loading.
    EXPECT_FALSE(bar->isVisible());
    find<QComboBox>("SubMitEngine")->setCurrentText(u"Okidoki.com"_s);
    m_fills.clear();
    QTest::mouseClick(find<QPushButton>("SubmitBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 10000));
    // The cursor is busy while loading and back to an arrow after the fill, and the bar shows at
    // least 1 while it is visible.
    EXPECT_EQ(m_window->cursor().shape(), Qt::BusyCursor);
    EXPECT_GE(bar->value(), 1);
    waitForFill(u"/slow/addurl"_s);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(m_window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(values().value(u"first"_s), u"http://www.example.com"_s);
}

TEST_F(DunmereWindow, TextsFollowTheProgramFolderNotTheDataFolder)
{
    // The options dialog wrote Romanian into the data folder; the program
    // folder has no options.ini, so the built-in texts stay.
    m_data.write(u"options.ini"_s, "[Language]\r\nSelected=Romanian\r\n");
    // Hiding and showing again makes the window read its texts once more, and they stay the
    // built-in ones.
    m_window->hide();
    m_window->show();
    EXPECT_EQ(m_window->windowTitle(), u"Dunmere"_s);
    EXPECT_EQ(find<QLabel>("UrlLabel")->text(), u"Website Adress: "_s);
    EXPECT_EQ(find<QPushButton>("SubmitBtn")->text(), u"Submit"_s);
}

TEST_F(DunmereWindow, SmartFillIsOffByDefaultFillsByLabelWhenOnAndIsRemembered)
{
    // The engine is pointed at the labelled page, whose address field has a name the plan does not
    // know.
    OverrideEndpoint(u"AddUrlGoogle"_s, m_server.url(u"/labelled"_s));
    auto* smart = find<QCheckBox>("SmartFill");
    EXPECT_FALSE(smart->isChecked());
    submit(u"Google.com"_s, u"/labelled/addurl"_s);
    // With smart fill off, f7 stays untouched.
    EXPECT_EQ(values().value(u"f7"_s), u""_s);

    smart->setChecked(true);
    // Checking the box saves "1" under Dunmere/SmartFill at once.
    EXPECT_EQ(ReadOwnSetting(u"Dunmere"_s, u"SmartFill"_s), u"1"_s);
    submit(u"Google.com"_s, u"/labelled/addurl"_s);
    const auto filled = values();
    EXPECT_EQ(filled.value(u"f7"_s), u"http://www.example.com"_s);
    // The engine tool knows only the address.
    EXPECT_EQ(filled.value(u"f8"_s), u""_s);
    ASSERT_FALSE(m_fills.isEmpty());
    // The trace records exactly one fill found by label.
    EXPECT_EQ(m_fills.last().second.smartFills.size(), 1);

    // A new window reads the saved setting.
    TDunmere again;
    EXPECT_TRUE(again.findChild<QCheckBox*>(u"SmartFill"_s)->isChecked());
}

TEST(DunmereCatalogue, BothCataloguesHoldEveryKey)
{
    // Each key of the window must have a non-empty text in both the English and the Romanian
    // catalogue.
    for (const QString language : { u"English"_s, u"Romanian"_s }) {
        const IniFile catalogue(GetProgramFolder() + u"language/"_s + language + u"/language.vlml"_s);
        for (const QString key : { u"Title"_s, u"UrlLabel"_s, u"SubmitToLabel"_s, u"SubmitBtn"_s,
                 u"StartTitle"_s, u"StartText"_s, u"SmartFill"_s, u"SmartFillHint"_s })
            EXPECT_FALSE(catalogue.ReadString(u"Dunmere"_s, key).isEmpty()) << key.toStdString();
    }
}

} // namespace
