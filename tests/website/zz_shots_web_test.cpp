// Local harness (not committed): grabs every shared window for a before/after look.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "website/arvent_program.h"
#include "gui/browser_frame.h"
#include "gui/program_windows.h"
#include "gui/submission_main_window.h"
#include "gui/select_directories.h"
#include "gui/submission_report_window.h"
#include "website/website_info.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

// Skipped unless VELMORA_SHOTS_DIR names a folder; otherwise the test saves PNG grabs of each
// window there, once per language.
TEST(Shots, Windows)
{
    const QString dir = qEnvironmentVariable("VELMORA_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    for (const char* language : { "English", "Romanian" }) {
        // A fresh data folder for each language, so the options and profiles of one pass do not
        // carry over into the next.
        test::TempDataFolder data;
        EnsureDataFolder();
        data.write(u"options.ini"_s, QByteArray("[Language]\r\nSelected=") + language + "\r\n");
        const QString lang = QString::fromLatin1(language).toLower();
        // Built after options.ini is written, so the windows start in that pass's language.
        ArventProgram program;
        ProgramWindows w(program);
        w.MainWindow()->show();
        QTest::qWait(200);
        w.MainWindow()->grab().save(dir + u"/main_home_"_s + lang + u".png"_s);

        TWebsiteInfo* d = program.WebsiteInfo();
        d->show();
        auto* name = d->findChild<QLineEdit*>(u"arventName"_s);
        // Fields are filled with setText; only the grabs matter here, and no saved value is
        // checked.
        name->setText(u"Tea House"_s);
        QTest::mouseClick(d->findChild<QPushButton*>(u"CreateBtn"_s), Qt::LeftButton);
        d->findChild<QLineEdit*>(u"AuthorName"_s)->setText(u"Ana Pop"_s);
        d->findChild<QLineEdit*>(u"AuthorEmail"_s)->setText(u"ana@example.org"_s);
        d->findChild<QLineEdit*>(u"WebsiteUrl"_s)->setText(u"http://tea.example.org/"_s);
        // Added in this order, so the newest-on-top list shows "The Tea House" first.
        for (const QString& t : { u"Tea House - herbal teas"_s, u"The Tea House"_s }) {
            d->findChild<QLineEdit*>(u"WebsiteTitle"_s)->setText(t);
            QTest::mouseClick(d->findChild<QToolButton*>(u"AddTitleBtn"_s), Qt::LeftButton);
        }
        d->findChild<QLineEdit*>(u"WebsiteDescription"_s)->setText(u"Herbal teas from the Carpathians."_s);
        QTest::mouseClick(d->findChild<QToolButton*>(u"AddDescBtn"_s), Qt::LeftButton);
        QTest::qWait(100);
        d->grab().save(dir + u"/website_info_"_s + lang + u".png"_s);
        // "CON" is refused, so this grab shows the refusal message.
        name->setText(u"CON"_s);
        QTest::mouseClick(d->findChild<QPushButton*>(u"CreateBtn"_s), Qt::LeftButton);
        QTest::qWait(50);
        d->grab().save(dir + u"/website_info_refused_"_s + lang + u".png"_s);
        // The refused name is cleared so it does not stay in the name box.
        name->clear();

        // The delete dialog is looked up by object name as a child of the details window; the
        // ASSERT ends the test if it is missing.
        QDialog* del = d->findChild<QDialog*>(u"TDeleteProfileInfo"_s);
        ASSERT_TRUE(del);
        del->show();
        QTest::qWait(100);
        del->grab().save(dir + u"/delete_profile_"_s + lang + u".png"_s);
        del->hide();
        d->hide();

        TSelectDirectories* s = w.SelectionWindow();
        s->show();
        QTest::qWait(100);
        // The second selection choice is clicked before the grab.
        s->findChild<QRadioButton*>(u"SelectDirNotSubRadio"_s)->click();
        QTest::qWait(100);
        s->grab().save(dir + u"/select_"_s + lang + u".png"_s);
        s->hide();

        // A session with default arguments and a count of one ticked directory, so the session
        // layout is what gets grabbed.
        w.MainWindow()->StartSession({});
        w.MainWindow()->DirectoriesTicked(1);
        QTest::qWait(300);
        w.MainWindow()->grab().save(dir + u"/main_session_"_s + lang + u".png"_s);
        w.MainWindow()->BrowserFrame()->grab().save(dir + u"/browser_frame_"_s + lang + u".png"_s);

        auto* r = w.ReportWindow();
        r->show();
        // The spy is made before GenerateBtnClick, so a reportShown emitted during the call is not
        // missed; after waiting up to ten seconds, the grab is taken either way.
        QSignalSpy shown(r, &SubmissionReportWindow::reportShown);
        r->GenerateBtnClick();
        shown.wait(10000);
        QTest::qWait(300);
        r->grab().save(dir + u"/report_"_s + lang + u".png"_s);
        r->hide();
    }
}

#include "gui/profile_row.h"
#include "submission/feed_profile_store.h"
#include "submission/product_store.h"

// Grabs two ProfileRow set-ups. Each row is parented to its own host widget, which is sized to the
// row's preferred height, shown and grabbed.
TEST(Shots, Rows)
{
    const QString dir = qEnvironmentVariable("VELMORA_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    test::TempDataFolder data;
    EnsureDataFolder();
    QWidget feedHost;
    auto* feed = new ProfileRow(&feedHost);
    ProfileRowSpec f;
    // The feed row names its own edit, list and label, and asks for an update button.
    f.nameEdit = u"FeedName"_s; f.list = u"FeedList"_s; f.existingLabel = u"ExistingLabel"_s; f.openName = u"Feed"_s;
    f.existingText = u"Saved feeds:"_s; f.updateButton = true;
    feed->Setup(FeedProfileStore(), f);
    feed->setTitle(u"Feeds"_s);
    feed->resize(700, feed->sizeHint().height());
    feedHost.resize(700, feed->sizeHint().height());
    feedHost.show();
    QTest::qWait(100);
    feedHost.grab().save(dir + u"/row_feed.png"_s);

    QWidget productHost;
    auto* product = new ProfileRow(&productHost);
    ProfileRowSpec p;
    // The product row sets no nameEdit, but it does set a createText.
    p.list = u"ProductList"_s; p.existingLabel = u"SavedProductsLabel"_s; p.openName = u"Product"_s;
    p.existingText = u"Saved products:"_s; p.createText = u"Create new"_s; p.updateButton = true;
    product->Setup(ProductStore(), p);
    product->setTitle(u"Products"_s);
    product->resize(420, product->sizeHint().height());
    productHost.resize(420, product->sizeHint().height());
    productHost.show();
    QTest::qWait(100);
    productHost.grab().save(dir + u"/row_product.png"_s);
}
