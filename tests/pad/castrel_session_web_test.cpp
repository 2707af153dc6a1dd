// Castrel as a whole against local pages: the product through the wizard, PAD filling, records, Stop, texts,
// report.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "browser/fill_engine.h"
#include "common/data_folder.h"
#include "common/endpoints.h"
#include "gui/browser_frame.h"
#include "gui/program_windows.h"
#include "gui/submission_main_window.h"
#include "gui/submission_report_window.h"
#include "gui/submission_selection_window.h"
#include "pad/castrel_program.h"
#include "pad/new_product.h"
#include "pad/product_details.h"
#include "submission/product_store.h"
#include "submission/submission_record.h"
#include "support/page_eval.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"
#include "support/widget_actions.h"

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::TempDataFolder;
using velmora::test::TestServer;

namespace {

// PAD address typed into the "Tool" product made through the wizard; the tests compare it as text
// in filled fields and in the saved profile.
const QString kToolPad = u"http://tool.example/pad.xml"_s;
// PAD address of the "Kit" product that SetUp saves before any window exists, so Kit stands for a
// product left by an earlier run.
const QString kKitPad = u"http://kit.example/kit_pad.xml"_s;

// Each test gets its own local web server, its own data folder with a four-site catalogue and the
// saved Kit product, and windows that exist only once Start is called.
class CastrelTest : public ::testing::Test
{
protected:
    // Pages, endpoint override and data files are all in place before Start builds the windows.
    void SetUp() override
    {
        // Routes are registered on the server before it starts.
        auto& s = m_server.server();
        // Every site's page: the names the PAD plan fills, and two "url" inputs.
        s.Get(R"(/submit/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The heading carries the number from the path, so /submit/1 shows "Site 1" and
            // PageHeading tells which site is loaded. Of the two "url" inputs the second is
            // pre-set to "keep", and "name" lies outside the fill plan; the fill expectations
            // depend on both.
            res.set_content("<!doctype html><html><body><h3>Site " + std::string(req.matches[1])
                    + "</h3><form>E-mail <input name='email'> PAD <input name='padurl'>"
                      "<textarea name='notes'></textarea>"
                      "<input name='url'><input name='url' value='keep'>"
                      "<input name='name' value='untouched'></form></body></html>",
                "text/html");
        });
        // A page whose fields say what they are, for smart fill.
        s.Get("/smart", [](const httplib::Request&, httplib::Response& res) {
            // The plan knows only "padurl" here. "email" says what it is by its type, zz1 by a
            // label pointing at its id, and zz2 by a label around it; only the first two are
            // expected to get product values.
            res.set_content("<!doctype html><html><body><form><input name='padurl'>"
                            "<input type='email' name='email'>"
                            "<label for='bl'>Backlink URL</label><input id='bl' name='zz1'>"
                            "<label>Your name <input name='zz2'></label></form></body></html>",
                "text/html");
        });
        // Home pages for the catalogue's URL column; their content is never checked.
        s.Get(R"(/site/(\d+)/)",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/html"); });
        // A fixed rank reply. The first test expects "6/10" for Soft Site 0, whose catalogue
        // PAGE_RANK is 2, so the label follows this reply and not the catalogue.
        s.Get("/tbr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Rank_1:1:6\n", "text/plain");
        });
        // The server must be running before url() can give its address.
        m_server.start();
        // Page-rank lookups go to the local server instead of the real host until TearDown clears
        // the override.
        OverrideEndpoint(QLatin1String(endpoint::PageRankHost), m_server.url(QString()));

        // The folder is created before files are written into it.
        EnsureDataFolder();
        // Pipe-separated rows ending in CRLF, headed by the column names the catalogue reader
        // expects.
        QByteArray csv = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
        // Four rows, i = 0..3. Row 0 is "Soft Site 0", with home /site/0/, form /submit/0 and
        // PAGE_RANK 2. Row 3 has rank 5.
        for (int i = 0; i < 4; ++i)
            csv += "Soft Site " + QByteArray::number(i) + "|" + m_server.url(u"/site/%1/"_s.arg(i)).toUtf8()
                + "|" + m_server.url(u"/submit/%1"_s.arg(i)).toUtf8() + "|" + QByteArray::number(i + 2)
                + "|English|free|0\r\n";
        // Written under the temporary data folder, so no real data is touched.
        m_data.write(u"db/Castrel.csv"_s, csv);
        // A product from an earlier run.
        SaveProductProfile(u"Kit"_s, { u"me@kit.example"_s, kKitPad, u"http://kit.example/"_s });
        // Without the list entry, Kit would not appear in the product list that ChooseProduct
        // searches.
        ProductStore().WriteList({ u"Kit"_s });
    }

    // The windows go first, while the endpoint override they may still use is in place.
    void TearDown() override
    {
        m_windows.reset();
        ClearEndpointOverrides();
    }

    // Windows are built only here, after SetUp's files exist, so they read this test's catalogue
    // and options.
    void Start()
    {
        m_windows = std::make_unique<ProgramWindows>(m_program);
        Main()->show();
        // Lets the show and any queued start-up work run before the test touches widgets.
        QCoreApplication::processEvents();
    }

    // These accessors go through m_windows, so they are valid only after Start.
    SubmissionMainWindow* Main() const { return m_windows->MainWindow(); }
    TBrowserFrame* Frame() const { return Main()->BrowserFrame(); }
    SubmissionSelectionWindow* Select() const { return m_windows->SelectionWindow(); }
    TProductDetails* Details() const { return m_program.ProductDetails(); }

    // Finds a child by object name. A missing one is recorded as a failure naming it, and null is
    // returned.
    template <typename T = QWidget> static T* In(const QObject* parent, const char* name)
    {
        T* child = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QToolButton* Tool(const char* name) const { return In<QToolButton>(Main(), name); }
    QAction* Action(const char* name) const { return In<QAction>(Main(), name); }
    QString FrameText(const char* name) const { return In<QLabel>(Frame(), name)->text(); }

    // CreateBtn opens the name dialog modally. WhileModal fills in and confirms the dialog while
    // it blocks, then the click returns.
    void AddProduct(const QString& name)
    {
        QDialog* dialog = Details()->NewProductDialog();
        test::WhileModal(
            [&] {
                In<QLineEdit>(dialog, "ProductName")->setText(name);
                In<QPushButton>(dialog, "AddBtn")->click();
            },
            [&] { In<QPushButton>(Details(), "CreateBtn")->click(); });
    }
    void ChooseProduct(const QString& name)
    {
        // An unknown name gives index -1 from findText.
        auto* list = In<QComboBox>(Details(), "ProductList");
        list->setCurrentIndex(list->findText(name));
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // it is emitted by hand to make the details load the product.
        emit list->activated(list->currentIndex());
    }

    // The form controls of the page on screen once the PAD address `pad` has
    // reached its "padurl" field.
    QJsonArray FilledControls(const QString& pad) const
    {
        // The last read is kept even on timeout, so a failed wait shows up as a mismatch in the
        // caller's comparison.
        QJsonArray controls;
        (void)QTest::qWaitFor(
            [&] {
                // Each read waits up to 5 s for the page, inside the overall 15 s poll.
                controls = ReadFormControlsAndWait(Frame()->Page(), 5000);
                // Only the first "padurl" control decides; the wait ends when its value equals the
                // expected address.
                for (const auto& c : controls)
                    if (c.toObject().value(u"name"_s) == u"padurl"_s)
                        return c.toObject().value(u"value"_s).toString() == pad;
                return false;
            },
            15000);
        return controls;
    }
    static QStringList Values(const QJsonArray& controls)
    {
        // One "name=value" entry per control in page order, so duplicate names such as the two
        // "url" inputs stay apart.
        QStringList out;
        for (const auto& c : controls)
            out << c.toObject().value(u"name"_s).toString() + u'='
                    + c.toObject().value(u"value"_s).toString();
        return out;
    }
    QString PageHeading() const
    {
        // Gives an empty string on pages without an h3, such as the smart page.
        return test::PageEval(Frame()->Page(),
            u"document.querySelector('h3') ? document.querySelector('h3').textContent : ''"_s)
            .toString();
    }

    TempDataFolder m_data;
    TestServer m_server;
    CastrelProgram m_program;
    std::unique_ptr<ProgramWindows> m_windows;
};

TEST_F(CastrelTest, ProductThroughTheWizardFillsThePadAddressAndRecordsIntoTheChosenProduct)
{
    Start();
    // The caption has two spaces before the version.
    EXPECT_EQ(Main()->windowTitle(), u"Castrel  5.5"_s);
    Details()->show();
    AddProduct(u"Tool"_s);
    In<QLineEdit>(Details(), "PadUrl")->setText(kToolPad);
    In<QLineEdit>(Details(), "ContactEmail")->setText(u"me@tool.example"_s);

    // Next: the select and report tool buttons (and the select menu item with
    // its button) come on, the caption stays, then the site selection opens.
    test::WhileModal(
        [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), Select());
            EXPECT_EQ(Select()->objectName(), u"TSelectSites"_s);
            EXPECT_TRUE(Tool("SelectTB")->isEnabled());
            EXPECT_TRUE(Action("SelectSites1")->isEnabled());
            EXPECT_TRUE(Tool("ReportTB")->isEnabled());
            EXPECT_FALSE(Action("GenerateSubmissionReport1")->isEnabled());
            EXPECT_EQ(Main()->windowTitle(), u"Castrel  5.5"_s);
            In<QRadioButton>(Select(), "SelectAllDirectoriesRadio")->click();
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [&] { In<QPushButton>(Details(), "NextBtn")->click(); });
    // Next on the details has already saved the typed PAD address into the Tool profile.
    EXPECT_EQ(LoadProductProfile(u"Tool"_s).padUrl, kToolPad);
    ASSERT_TRUE(Main()->SessionShown());
    // The first site's live rank is looked up at once.
    EXPECT_EQ(FrameText("CurrentDir"), u"Soft Site 0"_s);
    EXPECT_EQ(FrameText("PrLbl"), u"6/10"_s);

    // Every name of the plan gets the PAD address; of two "url" inputs only
    // the first; names outside the plan keep their values.
    EXPECT_EQ(Values(FilledControls(kToolPad)),
        (QStringList { u"email="_s + kToolPad, u"padurl="_s + kToolPad, u"notes="_s + kToolPad,
            u"url="_s + kToolPad, u"url=keep"_s, u"name=untouched"_s }));
    // Saved for inspection only; nothing is compared against it.
    test::SaveShot(Main(), u"castrel_main_session"_s);

    // Next records the site in the open product and fills the next page
    // before it returns (the run after the wait).
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_EQ(PageHeading(), u"Site 1"_s);
    // Read at once, without polling, because Next is expected to return only after the fill ran.
    const QJsonArray afterWait = ReadFormControlsAndWait(Frame()->Page());
    EXPECT_TRUE(Values(afterWait).contains(u"padurl="_s + kToolPad));
    const QString toolFile = ProductStore().ProfileFile(u"Tool"_s);
    const QString kitFile = ProductStore().ProfileFile(u"Kit"_s);
    // Site 0 went into Tool, the product open when Next was clicked.
    EXPECT_TRUE(IsDirectorySubmitted(toolFile, u"Soft Site 0"_s));

    // Another product chosen while the session is shown takes the following
    // records and fills the following pages.
    Details()->show();
    ChooseProduct(u"Kit"_s);
    In<QPushButton>(Details(), "CloseBtn")->click();
    // With Not submitted chosen, Next must leave Site 1 unrecorded. Marking it first shows that
    // Next clears a record as well as skipping one.
    In<QRadioButton>(Frame(), "NotSubmitted")->click();
    MarkDirectorySubmitted(kitFile, u"Soft Site 1"_s);
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_FALSE(IsDirectorySubmitted(kitFile, u"Soft Site 1"_s));
    // Submitted again, so the next two Nexts record into Kit.
    In<QRadioButton>(Frame(), "Submitted")->click();
    EXPECT_TRUE(Values(FilledControls(kKitPad)).contains(u"email="_s + kKitPad));
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_TRUE(IsDirectorySubmitted(kitFile, u"Soft Site 2"_s));
    EXPECT_FALSE(IsDirectorySubmitted(toolFile, u"Soft Site 2"_s));
    // Site 1 was left by the first Next, Site 2 by the second, so the frame now shows the last
    // site.
    EXPECT_EQ(FrameText("CurrentDir"), u"Soft Site 3"_s);

    // Finish records the last site and opens the report, which lists the
    // product on screen and the sites recorded in its file.
    auto* report = m_windows->ReportWindow();
    QStringList source;
    test::WhileModal(
        [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), report);
            // The report is built while its dialog is still modal, and the source is copied before
            // reject ends the loop.
            report->GenerateBtnClick();
            source = report->BrowserSource();
            report->reject();
        },
        [&] { In<QPushButton>(Frame(), "FinishBtn")->click(); });
    // Finish recorded the site on screen into Kit.
    EXPECT_TRUE(IsDirectorySubmitted(kitFile, u"Soft Site 3"_s));
    const QString kitRows = source.join(u'\n');
    for (const QString& cell : QStringList { u"<td>Kit</td>"_s, u"<td>"_s + kKitPad + u"</td>"_s,
             u"<td>me@kit.example</td>"_s, u"<td>Soft Site 2</td>"_s, u"<td>Soft Site 3</td>"_s })
        EXPECT_TRUE(kitRows.contains(cell)) << cell.toStdString();
    // Site 0 went to Tool before the switch, so the Kit report must not list it.
    EXPECT_FALSE(kitRows.contains(u"<td>Soft Site 0</td>"_s)) << "recorded in the other product";
}

// Idle reports fill only for a product name of two characters or more; the
// run after Next's wait is not guarded that way.
TEST_F(CastrelTest, AOneCharacterProductIsFilledOnlyByTheRunAfterNext)
{
    // X has only a PAD address; its name is one character long.
    SaveProductProfile(u"X"_s, { {}, kToolPad, {} });
    ProductStore().WriteList({ u"Kit"_s, u"X"_s });
    Start();
    Details()->show();
    ChooseProduct(u"X"_s);
    test::WhileModal(
        [&] {
            In<QRadioButton>(Select(), "SelectAllDirectoriesRadio")->click();
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [&] { In<QPushButton>(Details(), "NextBtn")->click(); });
    // Waits until Site 0 has loaded and the frame is no longer busy, so any fill started during
    // the load has been queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PageHeading() == u"Site 0"_s && !Frame()->IsBusy(); }, 15000));
    // A fill the idle reports started was sent to the page before the load
    // ended, so it runs before this read.
    EXPECT_TRUE(Values(ReadFormControlsAndWait(Frame()->Page())).contains(u"padurl="_s));

    // Next records Site 0 and fills Site 1 through the run after its wait, which has no
    // name-length guard.
    In<QPushButton>(Frame(), "NextBtn")->click();
    EXPECT_EQ(PageHeading(), u"Site 1"_s);
    // On the submit pages "email" comes first, so entry 1 is "padurl".
    EXPECT_EQ(Values(FilledControls(kToolPad)).value(1), u"padurl="_s + kToolPad);
}

// With smart fill on, the product's contact e-mail and back link reach the
// fields that say they want them; the plan alone would give them the PAD
// address.
TEST_F(CastrelTest, SmartFillGivesRecognisedFieldsTheProductsOtherValues)
{
    // The selection's Next wants two sites.
    QByteArray csv = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
    // Both rows lead to the smart page; the second only lets the selection go on.
    for (const char* title : { "Smart Site", "Other Site" })
        csv += title + ("|" + m_server.url().toUtf8()) + "|" + m_server.url(u"/smart"_s).toUtf8()
            + "|3|English|free|0\r\n";
    m_data.write(u"db/Castrel.csv"_s, csv);
    // Set before Start, so the session opens with smart fill already on.
    m_program.SetSmartFill(true);
    Start();
    Details()->show();
    ChooseProduct(u"Kit"_s);
    test::WhileModal(
        [&] {
            In<QRadioButton>(Select(), "SelectAllDirectoriesRadio")->click();
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [&] { In<QPushButton>(Details(), "NextBtn")->click(); });
    ASSERT_TRUE(Main()->SessionShown());
    // zz2 stays empty because neither the plan nor smart fill gives it a value; zz1 gets Kit's
    // back link.
    EXPECT_EQ(Values(FilledControls(kKitPad)),
        (QStringList {
            u"padurl="_s + kKitPad, u"email=me@kit.example"_s, u"zz1=http://kit.example/"_s, u"zz2="_s }));
}

TEST_F(CastrelTest, StopKeepsTheProductOpenAndDisablesTheSessionCommands)
{
    Start();
    Details()->show();
    ChooseProduct(u"Kit"_s);
    test::WhileModal(
        [&] {
            In<QRadioButton>(Select(), "SelectAllDirectoriesRadio")->click();
            In<QPushButton>(Select(), "NextBtn")->click();
        },
        [&] { In<QPushButton>(Details(), "NextBtn")->click(); });
    ASSERT_TRUE(Main()->SessionShown());
    // Waits for the first fill, so Stop acts on a running session.
    FilledControls(kKitPad);

    Frame()->SetConfirm([](const QString&) { return true; }); // yes, stop
    In<QPushButton>(Frame(), "StopBtn")->click();
    EXPECT_FALSE(Main()->SessionShown());
    EXPECT_FALSE(In<QMenu>(Main(), "Browser1")->menuAction()->isVisible());
    // After Stop the caption loses its minor version and the second space.
    EXPECT_EQ(Main()->windowTitle(), u"Castrel 5"_s);
    for (const char* off : { "SelectTB", "SubmitTB", "ReportTB" })
        EXPECT_FALSE(Tool(off)->isEnabled()) << off;
    for (const char* off : { "SelectSites1", "SubmitProduct1", "GenerateSubmissionReport1" })
        EXPECT_FALSE(Action(off)->isEnabled()) << off;
    EXPECT_EQ(Details()->ProductName(), u"Kit"_s);
    EXPECT_EQ(In<QLineEdit>(Details(), "PadUrl")->text(), kKitPad);
    for (const char* on : { "LoadBtn", "UpdateBtn", "DeleteBtn", "NextBtn" })
        EXPECT_TRUE(In<QWidget>(Details(), on)->isEnabled()) << on;
    // The four selected sites are kept, so the selection can be reopened without loading the
    // product again.
    EXPECT_TRUE(Frame()->SessionSize() == 4);

    // Straight back to the selection without loading the product again.
    Details()->show();
    // Rejecting the selection ends the modal loop that the details' Next opened.
    test::WhileModal([&] { Select()->reject(); }, [&] { In<QPushButton>(Details(), "NextBtn")->click(); });
    EXPECT_TRUE(Tool("SelectTB")->isEnabled());
}

TEST_F(CastrelTest, DesignTextsAndCatalogues)
{
    Start();
    EXPECT_EQ(Action("DetailsTB")->text(), u"Product details"_s);
    EXPECT_EQ(Action("SelectTB")->text(), u" Select sites"_s);
    EXPECT_EQ(Action("SubmitTB")->text(), u" Submit Product PAD"_s);
    EXPECT_EQ(Action("SubmitProduct1")->text(), u"Submit product PAD"_s);
    EXPECT_EQ(In<QGroupBox>(Frame(), "InfoGroup")->title(), u"Site Info:"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "BackToolBtn")->text(), u"Back"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "StopToolBtn")->text(), u"Stop"_s);

    // Showing the window again rereads the chosen language from options.ini.
    m_data.write(u"options.ini"_s, "[Language]\r\nSelected=Romanian\r\n");
    Main()->hide();
    Main()->show();
    EXPECT_EQ(Action("SelectTB")->text(), u"Selectează site-uri"_s);
    EXPECT_EQ(Action("ProductDetails1")->text(), u"Detalii produs"_s);
    EXPECT_EQ(In<QGroupBox>(Frame(), "InfoGroup")->title(), u"Informații director:"_s);
    EXPECT_EQ(In<QToolButton>(Frame(), "ForwardToolBtn")->text(), u"Înainte"_s);
    // The one frame text Castrel never takes from a catalogue.
    EXPECT_EQ(In<QRadioButton>(Frame(), "NotSubmitted")->text(), u"Not submitted"_s);
    // The Submitted radio button follows the catalogue.
    EXPECT_EQ(In<QRadioButton>(Frame(), "Submitted")->text(), u"Trimis"_s);

    Select()->show();
    EXPECT_EQ(Select()->windowTitle(), u"Selectează site-urile"_s);
    EXPECT_EQ(
        In<QRadioButton>(Select(), "SelectAllDirectoriesRadio")->text(), u"Selectează toate site-urile"_s);
    EXPECT_EQ(In<QRadioButton>(Select(), "SelectDirNotSubRadio")->text(),
        u"Selectează toate site-urile netrimise"_s);
    // Select was shown without a modal loop, so reject only hides it.
    Select()->reject();
}

TEST_F(CastrelTest, PopupNoticeOutlivesTheNextLoadUntilTheTimerTicks)
{
    // BlockPopup=1 is what starts the frame's timer.
    m_data.write(u"options.ini"_s, "[Options]\r\nBlockPopup=1\r\n");
    Start();
    EXPECT_TRUE(In<QTimer>(Frame(), "Timer")->isActive());
    QWidget* notice = In<QWidget>(Frame(), "PopupPanel");
    // A new-window request stamped 5 s in the past brings up the notice at once.
    Frame()->BrowserNewWindow(TBrowserFrame::TickCount() - 5000);
    EXPECT_FALSE(notice->isHidden());
    // A page load alone must not hide the notice; only a timer tick may.
    Frame()->BrowserProgressChange(10, 100); // a page starts loading
    EXPECT_FALSE(notice->isHidden());
    // The 6 s limit covers at least one tick of the timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isHidden(); }, 6000));
}

TEST_F(CastrelTest, ReportShowsTheProductAsOnScreenAndItsSites)
{
    Start();
    Details()->show();
    ChooseProduct(u"Kit"_s);
    // The angle brackets check that the report escapes the on-screen address, which differs from
    // the saved kKitPad.
    In<QLineEdit>(Details(), "PadUrl")->setText(u"http://kit.example/new<pad>.xml"_s);
    // Marked in Kit's file directly, so the report lists exactly one site.
    MarkDirectorySubmitted(ProductStore().ProfileFile(u"Kit"_s), u"Soft Site 2"_s);
    In<QPushButton>(Details(), "CloseBtn")->click();

    auto* report = m_windows->ReportWindow();
    EXPECT_EQ(report->objectName(), u"TCastrelSubmissionReport"_s);
    report->show();
    report->GenerateBtnClick();
    const QStringList& lines = report->BrowserSource();
    // In each pair, the first entry is a label cell and the second is the cell expected on the
    // very next source line.
    const QStringList rows[] = {
        { u"Profile:"_s, u"Kit"_s },
        { u"PAD URL:"_s, u"http://kit.example/new&lt;pad&gt;.xml"_s },
        { u"Backlink URL:"_s, u"http://kit.example/"_s },
        { u"Owner E-Mail:"_s, u"me@kit.example"_s },
        { u"1"_s, u"Soft Site 2"_s },
    };
    for (const QStringList& row : rows) {
        // The five tabs match the report's row indentation exactly; any other indentation gives no
        // match.
        const qsizetype at = lines.indexOf(u"\t\t\t\t\t<td>"_s + row[0] + u"</td>"_s);
        ASSERT_GE(at, 0) << row[0].toStdString();
        EXPECT_EQ(lines.value(at + 1), u"\t\t\t\t\t<td>"_s + row[1] + u"</td>"_s);
    }
    EXPECT_TRUE(lines.contains(u"\t\t<p align=\"center\"><h1>Product info</h1></p>"_s));
    EXPECT_TRUE(lines.contains(u"\t\t\t\t\t<th scope=\"col\">Site URL:</th>"_s));
    // Exactly one site row, Soft Site 2.
    EXPECT_EQ(lines.filter(u"<td>Soft Site"_s).size(), 1);
    // Gives the report view time to render before the screenshot.
    QTest::qWait(500);
    test::SaveShot(report, u"castrel_report"_s);
    report->reject();
}

} // namespace
