// TFeedDetails and TDeleteFeed driven offscreen: create, descriptions, load, close, update, delete, Next.
#include <functional>
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "common/text_encoding.h"
#include "feed/feed_details.h"
#include "gui/delete_profile_dialog.h"
#include "gui/save_failure_notice.h"
#include "submission/feed_profile_store.h"
#include "submission/fill_plan.h"
#include "submission/profile_store.h"
#include "submission/submission_record.h"
#include "support/fake_main_window.h"
#include "support/print_qstring.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

using test::FakeMainWindow;

// Each test gets a temporary data folder with a feed subfolder and a fake main window. Files are
// prepared before open() builds the window, so the window reads them.
class FeedDetailsTest : public ::testing::Test
{
protected:
    // Profile files and the feed list live in the feed subfolder, which must exist before any test
    // writes there.
    FeedDetailsTest() { QDir().mkpath(m_data.file(u"feed"_s)); }

    void selectLanguage(const char* language)
    {
        // The window applies this language when it is shown, so tests call this before open() or
        // before showing again.
        m_data.write(u"options.ini"_s, QByteArray("[Language]\r\nSelected=") + language + "\r\n");
    }
    // A feed on disk before the window exists, as an earlier run left it.
    void existingFeed(const QString& name, const FeedProfile& values)
    {
        // The file is created and saved before the name is added to the list, as for a feed made
        // in an earlier run.
        CreateFeedProfileFile(name);
        SaveFeedProfile(name, values);
        FeedProfileStore().WriteList(FeedProfileStore().ReadList() << name);
    }

    void open()
    {
        m_window = std::make_unique<TFeedDetails>();
        // The fake main window records captions, enabled commands and selection openings for the
        // tests to check.
        m_main.attach(m_window.get());
        m_window->show();
    }

    template <typename T = QWidget> T* get(const char* name) const
    {
        // A missing control adds a non-fatal failure naming it and returns null.
        T* w = m_window->findChild<T*>(QLatin1String(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
    QString text(const char* name) const { return edit(name)->text(); }
    bool enabled(const char* name) const { return get(name)->isEnabled(); }

    // Uses real mouse events, so a disabled control ignores the click as it would for a user.
    void click(const char* name) { QTest::mouseClick(get(name), Qt::LeftButton); }
    void typeInto(const char* name, const QString& typed)
    {
        QLineEdit* e = edit(name);
        // Focus plus key clicks make the edit emit its text-change signals, which drive enabling
        // of the buttons.
        e->setFocus();
        QTest::keyClicks(e, typed);
    }
    void replaceText(const char* name, const QString& typed)
    {
        // Selecting all first makes the typed text replace the old value.
        edit(name)->selectAll();
        typeInto(name, typed);
    }
    void clickEntry(int row)
    {
        auto* l = get<QListWidget>("FDescList");
        // Clicks at the centre of the item's rectangle in the viewport, which selects the item as
        // a user click does.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QStringList entries() const
    {
        QStringList out;
        auto* l = get<QListWidget>("FDescList");
        for (int i = 0; i < l->count(); ++i)
            out.append(l->item(i)->text());
        return out;
    }
    // Chooses an entry of the feed list with the keyboard, as a user can.
    void chooseFeed(int index)
    {
        auto* list = get<QComboBox>("FeedList");
        list->setFocus();
        // Each key press moves one entry, so the window sees every entry it passes through.
        while (list->currentIndex() != index)
            QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    void create(const QString& name)
    {
        typeInto("FeedName", name);
        click("CreateBtn");
    }
    void addDescription(const QString& description)
    {
        typeInto("FeedDescription", description);
        click("AddDescBtn");
    }
    QString fileText(const QString& name) const
    {
        // Reads the raw file bytes and decodes them, to check the exact layout and line ends.
        return DecodeText(m_data.read(u"feed/"_s + name + u".vlm"_s));
    }
    QString feedKey(const QString& name, const QString& key) const
    {
        return IniReadString(m_data.file(u"feed/"_s + name + u".vlm"_s), u"Feed"_s, key, u"<none>"_s);
    }

    test::TempDataFolder m_data;
    FakeMainWindow m_main;
    std::unique_ptr<TFeedDetails> m_window;
};

// Only the title, address, author and descriptions are set; the other fields keep their defaults.
FeedProfile Sample(const QString& title, QStringList descriptions)
{
    FeedProfile p;
    p.title = title;
    p.url = u"http://tea.example/rss.xml"_s;
    p.author = u"Ana"_s;
    p.descriptions = std::move(descriptions);
    return p;
}

TEST_F(FeedDetailsTest, WithoutFeedOnlyNameListAndCloseWork)
{
    open();
    EXPECT_EQ(m_window->windowTitle(), u"Feed details"_s);
    // The window opens at a fixed size.
    EXPECT_EQ(m_window->size(), QSize(742, 378));
    for (const char* name : { "CreateBtn", "LoadBtn", "UpdateBtn", "DeleteBtn", "FeedInfoBox", "NextBtn",
             "AddDescBtn", "DelDescBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : { "FeedName", "FeedList", "CloseBtn" })
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(get("Feed")->isVisible());
    // The Load caption keeps four leading spaces.
    EXPECT_EQ(get<QPushButton>("LoadBtn")->text(), u"    Load"_s);
    EXPECT_EQ(get<QLabel>("ExistingLabel")->text(), u"Saved feeds:"_s);
}

TEST_F(FeedDetailsTest, CreateNeedsThreeCharactersAndWritesListAndFile)
{
    selectLanguage("English");
    existingFeed(u"old"_s, Sample(u"Old"_s, { u"Dd"_s }));
    open();
    // Opening the existing feed first shows that Create works while another feed is loaded.
    chooseFeed(0);
    EXPECT_EQ(text("FeedTitle"), u"Old"_s);

    // Two characters keep Create disabled, and the third enables it.
    typeInto("FeedName", u"ab"_s);
    EXPECT_FALSE(enabled("CreateBtn"));
    QTest::keyClicks(edit("FeedName"), u"c"_s);
    EXPECT_TRUE(enabled("CreateBtn"));
    click("CreateBtn");

    EXPECT_EQ(m_window->FeedName(), u"abc"_s);
    EXPECT_EQ(get<QComboBox>("FeedList")->currentText(), u"abc"_s);
    EXPECT_EQ(FeedProfileStore().ReadList(), (QStringList { u"old"_s, u"abc"_s }));
    // A new file starts with its fields empty, in this order.
    EXPECT_TRUE(fileText(u"abc"_s).startsWith(u"[Feed]\r\nTitle=\r\nUrl=\r\nWebsiteUrl="_s));
    EXPECT_EQ(m_window->windowTitle(), u"Feed details | Feed: abc"_s);
    // Creating clears the fields, including the typed name.
    for (const char* name : { "FeedTitle", "FeedUrl", "FeedAuthor", "FeedName" })
        EXPECT_TRUE(text(name).isEmpty()) << name;
    for (const char* name : { "LoadBtn", "UpdateBtn", "DeleteBtn", "FeedInfoBox" })
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("CreateBtn"));
    EXPECT_FALSE(enabled("NextBtn"));

    // Names that cannot become file names, or that the list holds, are refused.
    for (const QString& name : { u"ABC"_s, u"../x"_s, u"why?"_s, u"NUL"_s }) {
        SCOPED_TRACE(qPrintable(name));
        edit("FeedName")->clear();
        create(name);
        EXPECT_FALSE(get<QLabel>("NameMessage")->text().isEmpty());
        EXPECT_EQ(m_window->FeedName(), u"abc"_s);
    }
    EXPECT_EQ(FeedProfileStore().ReadList(), (QStringList { u"old"_s, u"abc"_s }));
}

TEST_F(FeedDetailsTest, DescriptionsNewestOnTopAndAnEmptiedListStaysEmpty)
{
    open();
    create(u"news"_s);
    // Without options.ini the caption is only the feed name.
    EXPECT_EQ(m_window->windowTitle(), u"news"_s) << "without a catalogue the caption is the name";

    // One character keeps Add disabled, and the second enables it.
    typeInto("FeedDescription", u"A"_s);
    EXPECT_FALSE(enabled("AddDescBtn"));
    typeInto("FeedDescription", u"a"_s);
    EXPECT_TRUE(enabled("AddDescBtn"));
    click("AddDescBtn");
    EXPECT_TRUE(text("FeedDescription").isEmpty());
    EXPECT_TRUE(enabled("NextBtn"));
    addDescription(u"Bb"_s);
    EXPECT_EQ(entries(), (QStringList { u"Bb"_s, u"Aa"_s }));
    // Index 0 holds the newest entry. With two entries the DescriptionCount key holds 1, the
    // highest index, not the number of entries.
    EXPECT_EQ(feedKey(u"news"_s, u"Description-0"_s), u"Bb"_s);
    EXPECT_EQ(feedKey(u"news"_s, u"Description-1"_s), u"Aa"_s);
    EXPECT_EQ(feedKey(u"news"_s, u"DescriptionCount"_s), u"1"_s);

    // A click on an entry copies it and allows removing it; a click beside
    // the entries disables removing.
    clickEntry(1);
    EXPECT_EQ(text("FeedDescription"), u"Aa"_s);
    EXPECT_TRUE(enabled("DelDescBtn"));
    click("DelDescBtn");
    EXPECT_EQ(entries(), QStringList { u"Bb"_s });
    EXPECT_TRUE(text("FeedDescription").isEmpty());
    EXPECT_TRUE(enabled("DelDescBtn"));
    auto* list = get<QListWidget>("FDescList");
    // The point is near the viewport's bottom-left, below the one remaining entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    EXPECT_FALSE(enabled("DelDescBtn"));

    clickEntry(0);
    click("DelDescBtn");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(enabled("NextBtn"));
    // The file keeps the placeholder; loading shows no description.
    EXPECT_EQ(feedKey(u"news"_s, u"Description-0"_s), u"0"_s);
    click("LoadBtn");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(enabled("NextBtn"));

    // No entry selected: a further click changes and saves nothing.
    addDescription(u"Cc"_s);
    // Removing the file shows whether the next click saves: it must not come back.
    QFile::remove(m_data.file(u"feed/news.vlm"_s));
    click("DelDescBtn");
    EXPECT_EQ(entries(), QStringList { u"Cc"_s });
    EXPECT_FALSE(QFile::exists(m_data.file(u"feed/news.vlm"_s)));
}

TEST_F(FeedDetailsTest, StaleDescriptionKeysAreNotShown)
{
    // Deleting row 1 three times removes d4, c3 and b2 and leaves e5 and a1.
    existingFeed(u"news"_s, Sample(u"T"_s, { u"e5"_s, u"d4"_s, u"c3"_s, u"b2"_s, u"a1"_s }));
    open();
    chooseFeed(0);
    for (int i = 0; i < 3; ++i) {
        clickEntry(1);
        click("DelDescBtn");
    }
    EXPECT_EQ(entries(), (QStringList { u"e5"_s, u"a1"_s }));
    // The count key says two entries, while Description-4 still holds a1 from the earlier five.
    // Loading shows only the two entries.
    EXPECT_EQ(feedKey(u"news"_s, u"DescriptionCount"_s), u"1"_s);
    EXPECT_EQ(feedKey(u"news"_s, u"Description-4"_s), u"a1"_s);
    click("LoadBtn");
    EXPECT_EQ(entries(), (QStringList { u"e5"_s, u"a1"_s }));
}

TEST_F(FeedDetailsTest, OnlyUpdateNextAndTheListButtonsSave)
{
    existingFeed(u"first"_s, Sample(u"Old title"_s, { u"Dd"_s }));
    existingFeed(u"second"_s, Sample(u"Second title"_s, {}));
    open();
    chooseFeed(0);
    EXPECT_TRUE(enabled("NextBtn"));

    // Close saves nothing; loading again shows the old title.
    replaceText("FeedTitle", u"New title"_s);
    click("CloseBtn");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_main.captions.isEmpty());
    m_window->show();
    // Reopening keeps what was typed; only Load rereads the file.
    EXPECT_EQ(text("FeedTitle"), u"New title"_s) << "edits stay on screen";
    click("LoadBtn");
    EXPECT_EQ(text("FeedTitle"), u"Old title"_s);

    // Choosing another feed loads it at once and does not save the first.
    replaceText("FeedTitle", u"Lost"_s);
    // Switching feeds drops the unsaved "Lost" title; the first file still holds "Old title".
    chooseFeed(1);
    EXPECT_EQ(m_window->FeedName(), u"second"_s);
    EXPECT_EQ(text("FeedTitle"), u"Second title"_s);
    // The second feed has no descriptions, so Next is off.
    EXPECT_FALSE(enabled("NextBtn"));
    EXPECT_EQ(LoadFeedProfile(u"first"_s).title, u"Old title"_s);

    // Update writes the six fields, and says so.
    QSignalSpy saved(&SaveFailureNotice::Instance(), &SaveFailureNotice::saved);
    const struct
    {
        const char* field;
        QString value;
    } fields[] = { { "FeedTitle", u"T2"_s }, { "FeedUrl", u"http://x/rss"_s }, { "FeedAuthor", u"Ann"_s },
        { "AuthorEmail", u"ann@x"_s }, { "WebsiteUrl", u"http://x/"_s }, { "FeedKeys", u"k1, k2"_s } };
    for (const auto& f : fields)
        replaceText(f.field, f.value);
    click("UpdateBtn");
    EXPECT_EQ(saved.size(), 1);
    const FeedProfile written = LoadFeedProfile(u"second"_s);
    EXPECT_EQ(written.title, u"T2"_s);
    EXPECT_EQ(written.url, u"http://x/rss"_s);
    EXPECT_EQ(written.author, u"Ann"_s);
    EXPECT_EQ(written.authorEmail, u"ann@x"_s);
    EXPECT_EQ(written.websiteUrl, u"http://x/"_s);
    EXPECT_EQ(written.keywords, u"k1, k2"_s);
}

TEST_F(FeedDetailsTest, AListEntryThatLeadsOutOfTheFolderOpensNothing)
{
    existingFeed(u"news"_s, Sample(u"T"_s, { u"Dd"_s }));
    // The second list entry would name a file outside the feed folder.
    m_data.write(u"feed/list.vlm"_s, "news\r\n../escape\r\n");
    m_data.write(u"escape.vlm"_s, "[Feed]\r\nTitle=Outside\r\n");
    open();
    chooseFeed(0);
    // Choosing that entry leaves "news" open.
    chooseFeed(1);
    EXPECT_EQ(m_window->FeedName(), u"news"_s);
    EXPECT_EQ(text("FeedTitle"), u"T"_s);
    // Update writes to the open feed; the outside file's bytes must stay the same.
    click("UpdateBtn");
    EXPECT_EQ(m_data.read(u"escape.vlm"_s), QByteArray("[Feed]\r\nTitle=Outside\r\n"));
}

TEST_F(FeedDetailsTest, NextSavesClosesAndOpensTheSelection)
{
    existingFeed(u"news"_s, Sample(u"T"_s, { u"Dd"_s }));
    open();
    chooseFeed(0);
    replaceText("FeedKeys", u"tea"_s);
    bool visibleDuringSelection = true;
    // The fake main window calls this when the selection opens, so it captures whether the details
    // window was still shown.
    m_main.duringSelection = [&] { visibleDuringSelection = m_window->isVisible(); };
    click("NextBtn");
    EXPECT_EQ(m_main.selectionsOpened, 1);
    EXPECT_FALSE(visibleDuringSelection) << "the window closes before the selection opens";
    EXPECT_EQ(LoadFeedProfile(u"news"_s).keywords, u"tea"_s);
    // Next sends one caption with the feed name and enables the Select and Report tools.
    EXPECT_EQ(m_main.captions, QStringList { u"Brisel 5.5 [ Feed: news ]"_s });
    EXPECT_TRUE(m_main.enabled.testFlag(MainCommand::SelectTool));
    EXPECT_TRUE(m_main.enabled.testFlag(MainCommand::ReportTool));
}

TEST_F(FeedDetailsTest, EveryValueTheSmartPassReadsIsSupplied)
{
    existingFeed(u"news"_s, Sample(u"T"_s, { u"Dd"_s }));
    open();
    chooseFeed(0);
    replaceText("FeedAuthor", u"Ana Pop"_s);
    const auto values = m_window->CurrentFillValues();
    // Every source the feed plan's smart pass reads must have a value in CurrentFillValues.
    for (const SmartMeaning& m : SmartMeanings(FeedFillPlan())) {
        // Drawn entries come from the lists, not from the fields.
        if (m.source == QStringView(FillSource::ChosenDescription))
            continue;
        EXPECT_TRUE(values.contains(m.source)) << m.meaning.toStdString();
    }
    EXPECT_EQ(values.value(QString::fromUtf16(FillSource::FeedAuthor)), u"Ana Pop"_s);
}

TEST_F(FeedDetailsTest, LooksFinishedWithAFeedOpen)
{
    selectLanguage("English");
    existingFeed(u"Tea News"_s,
        { u"Tea News"_s, u"http://tea.example/rss.xml"_s, u"http://tea.example/"_s,
            u"tea, herbs, infusions"_s, u"Ana Pop"_s, u"ana@tea.example"_s,
            { u"Fresh notes on loose-leaf tea, every week."_s,
                u"Tea tasting notes and brewing guides."_s } });
    open();
    chooseFeed(0);
    typeInto("FeedDescription", u"Herbal infusions explained"_s);
    // Every label shows its whole text.
    for (QLabel* label : m_window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    const QString shots = qEnvironmentVariable("VELMORA_SHOTS_DIR");
    if (!shots.isEmpty())
        m_window->grab().save(shots + u"/feed_details.png"_s);
}

TEST_F(FeedDetailsTest, DeleteRemovesFileRecordAndListEntry)
{
    selectLanguage("Romanian");
    existingFeed(u"first"_s, Sample(u"Ana's feed"_s, { u"Dd"_s }));
    // The second feed exists with default values, so one name remains in the list after the
    // delete.
    existingFeed(u"second"_s, {});
    // A submission record in the first feed's file, which is removed with the file.
    MarkDirectorySubmitted(FeedProfileStore().ProfileFile(u"first"_s), u"Some Directory"_s);
    open();
    chooseFeed(0);
    QString question;
    // Runs once the delete dialog's modal loop starts. It reads the question, saves a shot if
    // asked, and answers Yes.
    QTimer::singleShot(0, [&] {
        auto* dialog = m_window->DeleteDialog();
        question = dialog->findChild<QLabel*>(u"FeedLabel"_s)->text();
        const QString shots = qEnvironmentVariable("VELMORA_SHOTS_DIR");
        if (!shots.isEmpty())
            dialog->grab().save(shots + u"/delete_feed.png"_s);
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"YesBtn"_s), Qt::LeftButton);
    });
    click("DeleteBtn");

    EXPECT_EQ(question, u"first ?"_s);
    EXPECT_EQ(m_window->DeleteDialog()->objectName(), u"TDeleteFeed"_s);
    EXPECT_FALSE(QFile::exists(m_data.file(u"feed/first.vlm"_s)));
    EXPECT_EQ(FeedProfileStore().ReadList(), QStringList { u"second"_s });
    // After deletion no feed is chosen. The fields keep the old values, but their controls are
    // disabled.
    EXPECT_EQ(get<QComboBox>("FeedList")->currentIndex(), -1);
    EXPECT_TRUE(m_window->FeedName().isEmpty());
    EXPECT_EQ(text("FeedTitle"), u"Ana's feed"_s);
    for (const char* name : { "LoadBtn", "UpdateBtn", "DeleteBtn", "FeedInfoBox", "NextBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    // Romanian is selected, yet this caption is the English text.
    EXPECT_EQ(m_window->windowTitle(), u"Feed details | No Feed used!"_s) << "not from the catalogue";
}

TEST_F(FeedDetailsTest, AFailedDeletionShowsTheCodeAndChangesNothing)
{
    existingFeed(u"first"_s, Sample(u"T"_s, { u"Dd"_s }));
    open();
    chooseFeed(0);
    // Removing the file first makes the deletion fail, with error code 2.
    QFile::remove(m_data.file(u"feed/first.vlm"_s));
    QString message;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = m_window->DeleteDialog();
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"YesBtn"_s), Qt::LeftButton);
        // The message box is looked up by name and read only if it was shown.
        if (auto* box = dialog->findChild<QMessageBox*>(u"DeleteFailedMessage"_s)) {
            message = box->text();
            box->close();
        }
        stillOpen = dialog->isVisible();
        // No closes the dialog, so the click on DeleteBtn can return.
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"NoBtn"_s), Qt::LeftButton);
    });
    click("DeleteBtn");
    EXPECT_EQ(message, u"Your feed profile was not succesfully removed, error = 2"_s);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(m_window->FeedName(), u"first"_s);
    EXPECT_EQ(FeedProfileStore().ReadList(), QStringList { u"first"_s });
    EXPECT_TRUE(enabled("FeedInfoBox"));
}

TEST_F(FeedDetailsTest, ShowingAppliesTheCatalogue)
{
    existingFeed(u"news"_s, Sample(u"T"_s, { u"Dd"_s }));
    // The language is chosen before open(), so the first show applies the Romanian catalogue.
    selectLanguage("Romanian");
    open();
    EXPECT_EQ(m_window->windowTitle(), u"Detalii flux"_s);
    EXPECT_EQ(get<QGroupBox>("FeedsBar")->title(), u"Fluxuri"_s);
    EXPECT_EQ(get<QLabel>("ExistingLabel")->text(), u"Fluxuri salvate:"_s);
    EXPECT_EQ(get<QPushButton>("UpdateBtn")->text(), u"Actualizează"_s);
    EXPECT_EQ(get<QLabel>("NameLabel")->text(), u"Nume autor:"_s);
    EXPECT_EQ(get<QGroupBox>("FeedInfoBox")->title(), u"Informații flux:"_s);
    EXPECT_EQ(get<QWidget>("FeedUrl")->toolTip(),
        u"Adresa fluxului RSS însuși, începând cu http:// sau https://."_s);
    for (const char* field : { "FeedName", "FeedList", "FeedTitle", "FeedAuthor", "AuthorEmail", "WebsiteUrl",
             "FeedKeys", "FeedDescription", "FDescList" })
        EXPECT_FALSE(get<QWidget>(field)->toolTip().isEmpty()) << field;
    chooseFeed(0);
    EXPECT_EQ(m_window->windowTitle(), u"Detalii flux | Flux: news"_s);
    m_window->hide();
    // Showing again reapplies the catalogue, so the caption loses its feed part while the feed
    // stays open.
    m_window->show();
    EXPECT_EQ(m_window->windowTitle(), u"Detalii flux"_s);
    EXPECT_EQ(m_window->FeedName(), u"news"_s) << "the feed stays open";
}

} // namespace
