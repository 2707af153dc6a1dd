// Tests of the suggest window and its answer dialogs against a real local server.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <mutex>

#include "common/endpoints.h"
#include "launcher/launcher_windows.h"
#include "launcher/suggest.h"
#include "launcher/suggest_answer_dialog.h"
#include "support/modal_answerer.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_catalogue.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Looks up a child of window by object name. When none is found it records a non-fatal failure
// naming the control, and still returns the null pointer to the caller.
template <typename T> T* child(const QObject* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Each test gets its own data folder and a local HTTP server. Both the suggest endpoint and the
// page-rank endpoint point at that server during the test, and TearDown clears the overrides.
class SuggestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler runs on the server's thread, so m_queries and m_answer are touched only
        // under m_mutex. Each request appends its target, path plus query, and receives the
        // current m_answer as its body.
        m_server.server().Get(
            "/suggest/add.php", [this](const httplib::Request& req, httplib::Response& res) {
                const std::lock_guard lock(m_mutex);
                m_queries << QString::fromStdString(req.target);
                res.set_content(m_answer, "text/html");
            });
        // The site whose rank is asked, and the rank service.
        m_server.server().Get("/site/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>site</html>", "text/html");
        });
        // The rank service gives "Rank_1:1:7" for every site. The live-rank test expects this to
        // appear as 7/10.
        m_server.server().Get("/tbr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Rank_1:1:7\n", "text/plain");
        });
        m_server.start();
        // Both endpoints get the server's base address from url(QString()), so requests to either
        // one reach the handlers above.
        OverrideEndpoint(QLatin1String(endpoint::SuggestServer), m_server.url(QString()));
        OverrideEndpoint(QLatin1String(endpoint::PageRankHost), m_server.url(QString()));
    }
    void TearDown() override { ClearEndpointOverrides(); }

    // Changes the body that later suggest requests receive. It takes the lock because the server
    // thread reads m_answer.
    void answer(const std::string& body)
    {
        const std::lock_guard lock(m_mutex);
        m_answer = body;
    }
    // Returns a copy taken under the lock, so the caller can use it while the server thread may
    // still append.
    QStringList queries()
    {
        const std::lock_guard lock(m_mutex);
        return m_queries;
    }
    // Fills the four text fields that the Suggest button requires. The default "ab" satisfies each
    // of them, while a single character in LanguageEdit does not, as the first test shows.
    void fill(TSuggest* window, const QString& text = u"ab"_s)
    {
        for (const char* name : { "TitleEdit", "UrlEdit", "SubmitFormEdit", "LanguageEdit" })
            child<QLineEdit>(window, name)->setText(text);
    }
    // Clicks Suggest and says which answer dialog came up.
    QString send(TSuggest* window)
    {
        // The answerer handles the modal dialog that the click opens: the callback grabs it and
        // presses its OkBtn so the click can return. seen.value(0) is the first dialog's object
        // name, or an empty string if no dialog appeared.
        test::ModalAnswerer modal;
        modal.then([](QWidget* dialog) {
            test::SaveShot(dialog, dialog->objectName());
            QTest::mouseClick(child<QPushButton>(dialog, "OkBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(window, "SuggestBtn"), Qt::LeftButton);
        return modal.seen.value(0);
    }

    test::TempDataFolder m_data;
    test::TestServer m_server;
    std::mutex m_mutex;
    QStringList m_queries;
    // The default answer counts as success because it begins with "ok".
    std::string m_answer = "ok, thank you";
};

} // namespace

TEST_F(SuggestTest, SuggestWaitsForFilledFieldsAndTheExactAntiSpamNumber)
{
    TSuggest window;
    window.show();
    auto* suggest = child<QPushButton>(&window, "SuggestBtn");
    // The number the user must type back. It has at most six digits and no leading zero unless it
    // is "0" itself.
    const QString number = window.AntiSpamNumber();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_LT(number.toInt(), 1000000);
    EXPECT_TRUE(number == u"0"_s || !number.startsWith(u'0'));

    fill(&window);
    auto* entry = child<QLineEdit>(&window, "AntiSpamEdit");
    // Each text differs from the number only by a leading zero or a surrounding space, or is
    // empty. The button needs the exact string, not just the same numeric value.
    for (const QString& typed :
        QStringList { u"0"_s + number, number + u" "_s, u" "_s + number, QString() }) {
        entry->setText(typed);
        EXPECT_FALSE(suggest->isEnabled()) << qPrintable(typed);
    }
    entry->setText(number);
    EXPECT_TRUE(suggest->isEnabled());
    // A one-character language disables the button again, even with the right number entered.
    child<QLineEdit>(&window, "LanguageEdit")->setText(u"a"_s);
    EXPECT_FALSE(suggest->isEnabled());

    // The URL: more than 10 characters for the live rank.
    auto* rank = child<QPushButton>(&window, "GetLiveRankBtn");
    for (const auto& [url, enabled] : { std::pair { u"http://a.b"_s, false }, { u"http://a.bc"_s, true } }) {
        child<QLineEdit>(&window, "UrlEdit")->setText(url);
        EXPECT_EQ(rank->isEnabled(), enabled) << qPrintable(url);
    }
}

TEST_F(SuggestTest, SendsTheKindAndValuesInOrderAndShowsTheAnswer)
{
    LauncherWindows windows;
    TSuggest* window = windows.SuggestWindow();
    window->show();
    auto* kinds = child<QComboBox>(window, "KindList");

    // KindList index 2 is sent as kind=pad_directories, and index 4 (set further down) as
    // sitemap_ping.
    kinds->setCurrentIndex(2);
    fill(window);
    // The &, = and # in the title must reach the server percent-encoded as %26, %3D and %23, with
    // spaces as %20, so that they do not split the query.
    child<QLineEdit>(window, "TitleEdit")->setText(u"Soft & Co = #1"_s);
    child<QComboBox>(window, "PageRankList")->setCurrentText(u"4"_s);
    child<QComboBox>(window, "TypeList")->setCurrentText(u"paid"_s);
    child<QComboBox>(window, "RegistrationList")->setCurrentText(u"true"_s);
    // Non-ASCII letters go out as percent-encoded UTF-8: â becomes %C3%A2 and ă becomes %C4%83.
    child<QLineEdit>(window, "LanguageEdit")->setText(u"Română"_s);
    child<QLineEdit>(window, "AntiSpamEdit")->setText(window->AntiSpamNumber());
    test::SaveShot(window, u"suggest"_s);
    EXPECT_EQ(send(window), u"TSuggestOk"_s);
    ASSERT_EQ(queries().size(), 1);
    // Parameters arrive in a fixed order: kind, title, url, form_url, page_rank, type,
    // registration, language. The anti-spam number is not among them.
    EXPECT_EQ(queries().at(0),
        u"/suggest/add.php?kind=pad_directories&title=Soft%20%26%20Co%20%3D%20%231&url=ab&form_url=ab"
        "&page_rank=4&type=paid&registration=true&language=Rom%C3%A2n%C4%83"_s);

    // Reset after the answer; the kind keeps its choice.
    EXPECT_EQ(kinds->currentIndex(), 2);
    for (const char* name : { "TitleEdit", "UrlEdit", "SubmitFormEdit", "LanguageEdit", "AntiSpamEdit" })
        EXPECT_TRUE(child<QLineEdit>(window, name)->text().isEmpty()) << name;
    EXPECT_EQ(child<QComboBox>(window, "TypeList")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(window, "RegistrationList")->currentIndex(), 0);
    EXPECT_FALSE(child<QPushButton>(window, "SuggestBtn")->isEnabled());
    EXPECT_FALSE(window->AntiSpamNumber().isEmpty());

    // Anything but "ok" first is an error: upper case, empty, no server.
    kinds->setCurrentIndex(4);
    // Each of these bodies is a failure: "OK" differs in case, "" is empty, and " ok" starts with
    // a space.
    for (const std::string& body : { "OK", "", " ok" }) {
        answer(body);
        fill(window);
        child<QLineEdit>(window, "AntiSpamEdit")->setText(window->AntiSpamNumber());
        EXPECT_EQ(send(window), u"TSuggestError"_s) << body;
    }
    EXPECT_TRUE(queries().last().startsWith(u"/suggest/add.php?kind=sitemap_ping&title=ab&"_s));
    // Points the suggest server at a closed port so the request cannot connect. The fields are
    // still cleared after the error dialog.
    OverrideEndpoint(
        QLatin1String(endpoint::SuggestServer), u"http://127.0.0.1:%1"_s.arg(test::ClosedPort()));
    fill(window);
    child<QLineEdit>(window, "AntiSpamEdit")->setText(window->AntiSpamNumber());
    EXPECT_EQ(send(window), u"TSuggestError"_s);
    EXPECT_TRUE(child<QLineEdit>(window, "TitleEdit")->text().isEmpty());
}

TEST_F(SuggestTest, LiveRankAlsoChoosesThePageRank)
{
    TSuggest window;
    window.show();
    // The address is /site/ on the local server. Its rank reply becomes the label 7/10, the gauge
    // value 7 and the PageRankList choice 7.
    child<QLineEdit>(&window, "UrlEdit")->setText(m_server.url(u"/site/"_s));
    QTest::mouseClick(child<QPushButton>(&window, "GetLiveRankBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(&window, "LiveRankValue")->text(), u"7/10"_s);
    EXPECT_EQ(child<QProgressBar>(&window, "LiveRankGauge")->value(), 7);
    EXPECT_EQ(child<QComboBox>(&window, "PageRankList")->currentText(), u"7"_s);

    // An address that does not answer changes nothing.
    child<QComboBox>(&window, "PageRankList")->setCurrentText(u"2"_s);
    // /missing/ has no handler on the server, so the earlier 7/10 and the hand-picked 2 must both
    // survive.
    child<QLineEdit>(&window, "UrlEdit")->setText(m_server.url(u"/missing/"_s));
    QTest::mouseClick(child<QPushButton>(&window, "GetLiveRankBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(&window, "LiveRankValue")->text(), u"7/10"_s);
    EXPECT_EQ(child<QComboBox>(&window, "PageRankList")->currentText(), u"2"_s);
}

TEST_F(SuggestTest, TextsComeFromTheCatalogueAtCreation)
{
    test::TestCatalogue catalogue(uR"([Suggest]
Suggest=Sugerează
SuggestUS=Sugerați-ne:
SearchEngine=Motor de căutare
Error=Eroare
SuggestError=A apărut o eroare.
Ok=Bine
)"_s);
    // before is built while the default texts are active, and after is built once the catalogue is
    // selected.
    TSuggest before;
    catalogue.select(m_data);
    TSuggest after;
    before.show();
    // Showing this window does not apply the texts again, unlike the options dialog.
    EXPECT_EQ(before.windowTitle(), u"Suggest"_s) << "applied once, at creation";
    EXPECT_EQ(after.windowTitle(), u"Sugerează"_s);
    EXPECT_EQ(child<QPushButton>(&after, "SuggestBtn")->text(), u"Sugerează"_s);
    // KindList items take their texts by position: item 3 from SearchEngine, and item 0 from a key
    // the catalogue lacks, so item 0 ends up empty.
    EXPECT_EQ(child<QComboBox>(&after, "KindList")->itemText(3), u"Motor de căutare"_s);
    EXPECT_EQ(child<QComboBox>(&after, "KindList")->itemText(0), QString()) << "no WebDirectory key";

    // An answer dialog built for Failed carries the object name TSuggestError, which is the name
    // send() reports for errors. Its texts come from the Error and SuggestError keys.
    SuggestAnswerDialog error(SuggestAnswerDialog::Answer::Failed);
    error.show();
    EXPECT_EQ(error.objectName(), u"TSuggestError"_s);
    EXPECT_EQ(error.windowTitle(), u"Eroare"_s);
    EXPECT_EQ(child<QLabel>(&error, "MessageLabel")->text(), u"A apărut o eroare."_s);
}
