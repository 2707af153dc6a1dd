// Tests of SubmissionReportWindow: generating, showing, saving and printing the report in the real browser.
#include <gtest/gtest.h>

#include "support/save_shot.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "browser/fill_engine.h"
#include "gui/submission_program.h"
#include "gui/submission_report_window.h"
#include "submission/directory_table.h"
#include "submission/fill_plan.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "support/fake_program.h"
#include "support/page_eval.h"
#include "support/restricted_page.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The report of a website profile "demo" with a few values.
class FakeProgram final : public test::FakeProgram
{
public:
    // The report callback fills one website section for the profile named demo; the title mixes <,
    // & and > so the tests can check escaping in the source and plain text on the page.
    FakeProgram()
    {
        profileName = u"demo"_s;
        reportProfile = [this](ReportInput& input) {
            WebsiteReportValues v;
            v.profile = ProfileName();
            v.url = u"http://www.example.com/"_s;
            v.titles = { u"Widgets <&> more"_s };
            v.owner = u"Ana Pop"_s;
            AddWebsiteReportRows(input, v);
        };
    }
};

// A data folder with a five-row database and three of its rows recorded.
struct Fixture
{
    test::TempDataFolder folder;
    FakeProgram program;
    DirectoryTable table;

    Fixture()
    {
        // Five rows in table order; Beta Index has an empty rank and is left unrecorded.
        folder.write(u"db/Arvent.csv"_s,
            "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n"
            "Alpha Links|http://alpha.example/|http://alpha.example/add|4|English|free|0\r\n"
            "Beta Index|http://beta.example/|http://beta.example/add||German|paid|1\r\n"
            "Gamma Web|http://gamma.example/|http://gamma.example/add|6|English|free|0\r\n"
            "Delta Guide|http://delta.example/|http://delta.example/add|2|French|free|0\r\n"
            "Epsilon List|http://epsilon.example/|http://epsilon.example/add|0|Romanian|paid|0\r\n");
        // An empty [Owner] section gives the demo profile a file before submissions are marked in
        // it.
        folder.write(u"arvent/demo.vlm"_s, "[Owner]\r\n");
        // Marked in the order Epsilon, Alpha, Gamma; the report test expects Alpha, Gamma,
        // Epsilon, the order of the table rows.
        for (const QString& title : { u"Epsilon List"_s, u"Alpha Links"_s, u"Gamma Web"_s })
            MarkDirectorySubmitted(program.ProfileFile(), title);
        table.Open(folder.file(u"db/Arvent.csv"_s));
    }

    std::unique_ptr<SubmissionReportWindow> Window()
    {
        // The window gets the table through a callback returning &table, so the Fixture must
        // outlive it; tests declare fx before w, so w is destroyed first.
        auto w = std::make_unique<SubmissionReportWindow>(program, [this] { return &table; });
        w->show();
        return w;
    }
};

void Generate(SubmissionReportWindow& w)
{
    // The spy is made before the click so a fast reportShown is not missed.
    QSignalSpy shown(&w, &SubmissionReportWindow::reportShown);
    QTest::mouseClick(w.findChild<QPushButton*>(u"GenerateBtn"_s), Qt::LeftButton);
    ASSERT_TRUE(shown.wait(20000));
    // On a busy machine the empty page the window opened with can finish
    // loading after the click; the report is the load that brings text.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !test::PageText(w.ReportBrowser()->page()).trimmed().isEmpty(); }, 20000));
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // A missing file reads as <missing>, which no expected content matches, so an empty file and
    // an absent one differ.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(SubmissionReportWindow, GenerateShowsTheReportAndClosingEmptiesIt)
{
    Fixture fx;
    auto w = fx.Window();
    EXPECT_EQ(w->objectName(), u"TArventSubmissionReport"_s);
    EXPECT_EQ(w->findChild<QWidget*>(u"ToolPanel"_s)->width(), 153);
    EXPECT_EQ(w->ReportBrowser()->contextMenuPolicy(), Qt::NoContextMenu);
    test::ExpectRestricted(w->ReportBrowser()->page());

    Generate(*w);
    const QStringList& source = w->BrowserSource();
    // In the source, the title is escaped as &lt;&amp;&gt; inside a tab-indented cell; the
    // rendered text below shows it as typed.
    EXPECT_TRUE(source.contains(u"\t\t\t\t\t<td>Widgets &lt;&amp;&gt; more</td>"_s));
    EXPECT_FALSE(w->findChild<QProgressBar*>(u"ProgressBar"_s)->isVisible());

    const QString text = test::PageText(w->ReportBrowser()->page());
    EXPECT_TRUE(text.contains(u"Widgets <&> more"_s)) << text.toStdString();
    const qsizetype alpha = text.indexOf(u"Alpha Links"_s);
    const qsizetype gamma = text.indexOf(u"Gamma Web"_s);
    const qsizetype epsilon = text.indexOf(u"Epsilon List"_s);
    // Positions must rise in table order, and the unrecorded Beta Index must be absent.
    EXPECT_TRUE(alpha >= 0 && alpha < gamma && gamma < epsilon);
    EXPECT_FALSE(text.contains(u"Beta Index"_s));
    test::SaveShot(w.get(), u"submission_report"_s);
    // The second shot, scrolled 560 px down with half a second to repaint, is taken only when a
    // shots folder is set.
    if (qEnvironmentVariableIsSet("VELMORA_SHOTS_DIR")) {
        w->ReportBrowser()->page()->runJavaScript(
            u"document.scrollingElement.scrollTop = 560"_s, QWebEngineScript::ApplicationWorld);
        QTest::qWait(500);
        test::SaveShot(w.get(), u"submission_report_directories"_s);
    }

    // Closing clears the source at once, while the page empties later, signalled by another
    // reportShown.
    QSignalSpy emptied(w.get(), &SubmissionReportWindow::reportShown);
    w->reject();
    EXPECT_TRUE(w->BrowserSource().isEmpty());
    ASSERT_TRUE(emptied.wait(10000));
    EXPECT_TRUE(test::PageText(w->ReportBrowser()->page()).trimmed().isEmpty());
}

TEST(SubmissionReportWindow, SaveWritesUtf8WithCrLfAndAsksBeforeOverwriting)
{
    Fixture fx;
    auto w = fx.Window();
    const QString target = fx.folder.file(u"existing.html"_s);
    fx.folder.write(u"existing.html"_s, "old contents");

    QString chosen;
    QStringList asked;
    // answer and chosen are captured by reference, so each click reads the values set just before
    // it.
    QMessageBox::StandardButton answer = QMessageBox::No;
    w->SetChooseFile([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.defaultSuffix(), u"html"_s);
        EXPECT_EQ(dialog.nameFilters(), QStringList { u"Html Document (*.html)"_s });
        return chosen;
    });
    w->SetAskOverwrite([&](const QString& path) {
        asked << path;
        return answer;
    });
    auto* save = w->findChild<QPushButton*>(u"SaveBtn"_s);

    // Nothing generated yet: an empty file.
    chosen = fx.folder.file(u"empty.html"_s);
    // Before Generate the source is empty, so the file is written with no bytes; the path did not
    // exist, so nothing is asked.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(Read(chosen), QByteArray());
    EXPECT_TRUE(asked.isEmpty());

    Generate(*w);
    chosen = target;
    // No and Cancel each ask once and leave the old contents, giving two entries in asked.
    for (QMessageBox::StandardButton refusal : { QMessageBox::No, QMessageBox::Cancel }) {
        answer = refusal;
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(Read(target), QByteArray("old contents"));
    }
    EXPECT_EQ(asked, (QStringList { target, target }));

    answer = QMessageBox::Yes;
    QTest::mouseClick(save, Qt::LeftButton);
    // Yes writes the joined source as UTF-8, ending in CRLF.
    EXPECT_EQ(Read(target), JoinReport(w->BrowserSource()).toUtf8());
    EXPECT_TRUE(Read(target).endsWith("</html>\r\n"));

    // Cancel in the dialog ends the action.
    chosen.clear();
    // An empty path from the chooser stops before the overwrite question, so asked stays at the
    // three from above.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 3);
}

TEST(SubmissionReportWindow, NameTypedWithoutExtensionGetsHtml)
{
    Fixture fx;
    auto w = fx.Window();
    Generate(*w);
    // The real dialog, answered by typing a bare name into it.
    QTimer::singleShot(0, [&] {
        auto* dialog = w->SaveDialog();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
        // The dialog opens with Report as the proposed name.
        EXPECT_EQ(dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->text(), u"Report"_s);
        dialog->setDirectory(fx.folder.path());
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        name->clear();
        QTest::keyClicks(name, u"my report"_s);
        QTest::keyClick(name, Qt::Key_Return);
    });
    w->SaveBtnClick();
    EXPECT_EQ(Read(fx.folder.file(u"my report.html"_s)), JoinReport(w->BrowserSource()).toUtf8());
    EXPECT_FALSE(QFile::exists(fx.folder.file(u"my report"_s)));
}

TEST(SubmissionReportWindow, UnwritableTargetWritesNothingAndLogsTheError)
{
    Fixture fx;
    auto w = fx.Window();
    Generate(*w);
    fx.folder.write(u"plainfile"_s, "x");
    // A parent that is a file stops even root.
    const QString target = fx.folder.file(u"plainfile/report.html"_s);
    w->SetChooseFile([&](QFileDialog&) { return target; });
    QTest::mouseClick(w->findChild<QPushButton*>(u"SaveBtn"_s), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(Read(fx.folder.file(u"plainfile"_s)), QByteArray("x"));
    // The failure is written to velmora.log in the data folder, naming the target path.
    EXPECT_TRUE(Read(fx.folder.file(u"velmora.log"_s)).contains(target.toUtf8()));
}

TEST(SubmissionReportWindow, SaveAsPdfWritesAPdfAfterTheSameQuestion)
{
    Fixture fx;
    auto w = fx.Window();
    Generate(*w);
    const QString target = fx.folder.file(u"report.pdf"_s);
    w->SetChooseFile([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.defaultSuffix(), u"pdf"_s);
        return target;
    });
    QMessageBox::StandardButton answer = QMessageBox::No;
    w->SetAskOverwrite([&](const QString&) { return answer; });

    // pdfSaved carries the success flag as its second argument, checked below.
    QSignalSpy saved(w.get(), &SubmissionReportWindow::pdfSaved);
    QTest::mouseClick(w->findChild<QPushButton*>(u"PdfBtn"_s), Qt::LeftButton);
    ASSERT_TRUE(saved.wait(30000));
    EXPECT_TRUE(saved.at(0).at(1).toBool());
    const QByteArray pdf = Read(target);
    // A PDF file begins with the bytes %PDF.
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(16).toStdString();

    // Answering No leaves the file as it is and starts no printing.
    fx.folder.write(u"report.pdf"_s, "keep");
    QTest::mouseClick(w->findChild<QPushButton*>(u"PdfBtn"_s), Qt::LeftButton);
    EXPECT_FALSE(saved.wait(1000));
    EXPECT_EQ(Read(target), QByteArray("keep"));
}

TEST(SubmissionReportWindow, CatalogueCaptionsAndLinkColours)
{
    Fixture fx;
    // Selecting Romanian in options.ini before the window is built makes its captions come from
    // that catalogue.
    fx.folder.write(u"options.ini"_s, "[Language]\r\nSelected=Romanian\r\n");
    auto w = fx.Window();
    EXPECT_EQ(w->findChild<QPushButton*>(u"PdfBtn"_s)->text(), u"Salvează ca PDF"_s);
    EXPECT_EQ(w->findChild<QPushButton*>(u"GenerateBtn"_s)->text(), u"Generează"_s);

    auto* link = w->findChild<QLabel*>(u"PdfCreatorLabel"_s);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 64, 128));
    // The hover handlers are called directly: enter switches the link colour to (0, 103, 206),
    // leave restores (0, 64, 128).
    w->PdfCreatorLabelMouseEnter();
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 103, 206));
    w->PdfCreatorLabelMouseLeave();
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 64, 128));
}
