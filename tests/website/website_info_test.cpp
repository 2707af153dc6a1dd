// Tests of the website details window.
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
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/text_encoding.h"
#include "gui/delete_profile_dialog.h"
#include "submission/profile_store.h"
#include "submission/website_profile_store.h"
#include "support/controls.h"
#include "support/fake_main_window.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "website/website_info.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

using test::FakeMainWindow;

class WebsiteInfoTest : public ::testing::Test
{
protected:
    // The "arvent" folder is made before any test step, so that profiles written by
    // existingProfile and by the window have a folder to go to; BlockFolder later replaces this
    // same path.
    WebsiteInfoTest() { QDir().mkpath(m_data.file(u"arvent"_s)); }

    // Overwrites the whole of options.ini, so a second call replaces the selected language rather
    // than adding one. Tests that never call it get the window's fallback texts; for example, the
    // profile caption is then the bare profile name.
    void selectLanguage(const char* language)
    {
        m_data.write(u"options.ini"_s, QByteArray("[Language]\r\nSelected=") + language + "\r\n");
    }
    // Profiles on disk before the window exists, as an earlier run left them.
    void existingProfile(const QString& name, const WebsiteProfile& values)
    {
        // Three steps: the profile's file, its values, then its name appended to the stored list.
        // The list order is the order ProfileList shows, which the index passed to chooseProfile
        // depends on; "First" added before "Second" is entry 0.
        CreateWebsiteProfileFile(name);
        SaveWebsiteProfile(name, values);
        WebsiteProfileStore().WriteList(WebsiteProfileStore().ReadList() << name);
    }

    // The window is built here and not in the constructor, so options and profiles written
    // beforehand are what it reads when it starts. Attaching it to the fake main window lets tests
    // check the captions, enabled commands and selection counts that the fake records.
    void open()
    {
        m_window = std::make_unique<TWebsiteInfo>();
        m_main.attach(m_window.get());
        m_window->show();
    }

    // Only usable after open(), because m_window is null until then.
    template <typename T = QWidget> T* Find(const char* name) const
    {
        return test::Find<T>(m_window.get(), name);
    }
    QLineEdit* edit(const char* name) const { return Find<QLineEdit>(name); }
    QString text(const char* name) const { return edit(name)->text(); }
    bool enabled(const char* name) const { return Find(name)->isEnabled(); }

    // A real mouse click instead of calling a slot, because some behaviour, such as saving when an
    // edit is clicked into, depends on the click itself.
    void click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
    // Focus is set first so the keys arrive as a user's typing would. keyClicks inserts at the
    // cursor, so typing into a filled field adds to its text: " Pop" after "Ana" gives "Ana Pop".
    void typeInto(const char* name, const QString& typed)
    {
        QLineEdit* e = edit(name);
        e->setFocus();
        QTest::keyClicks(e, typed);
    }
    void clickEntry(const char* list, int row)
    {
        auto* l = Find<QListWidget>(list);
        // List widgets take mouse input on their viewport, so the click goes to the centre of the
        // row's rectangle there; the row must exist.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QStringList entries(const char* list) const
    {
        QStringList out;
        auto* l = Find<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            out.append(l->item(i)->text());
        return out;
    }
    // Chooses an entry of the profile list with the keyboard, as a user can.
    void chooseProfile(int index)
    {
        // Focus first, so the arrow keys go to the combo box.
        auto* list = Find<QComboBox>("ProfileList");
        list->setFocus();
        // Steps one key at a time, so each change reaches the window as a user's choice would. The
        // index must be one the list has, or the current index stops changing and the loop never
        // ends.
        while (list->currentIndex() != index)
            QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    void create(const QString& name)
    {
        // Typed keys are added to whatever the name box already holds; this is why the
        // refused-names loop clears the box before each try.
        typeInto("arventName", name);
        click("CreateBtn");
    }
    QByteArray profileBytes(const QString& name) const
    {
        // Profile files live in the data folder under arvent/ with the .vlm extension.
        return m_data.read(u"arvent/"_s + name + u".vlm"_s);
    }

    test::TempDataFolder m_data;
    FakeMainWindow m_main;
    // Declared last, so it is destroyed first, before the fake main window and the data folder it
    // uses.
    std::unique_ptr<TWebsiteInfo> m_window;
};

// Only the owner, address, titles and descriptions are set; the address is the same for every
// sample, and every other field keeps its default value.
WebsiteProfile Sample(const QString& owner, QStringList titles, QStringList descriptions)
{
    WebsiteProfile p;
    p.authorName = owner;
    p.websiteUrl = u"http://example.org/"_s;
    p.titles = std::move(titles);
    p.descriptions = std::move(descriptions);
    return p;
}

TEST_F(WebsiteInfoTest, WithoutProfileOnlyCreateListAndCloseWork)
{
    open();
    // With no language selected, the no-profile caption still carries the full "Website Info |"
    // wording.
    EXPECT_EQ(m_window->windowTitle(), u"Website Info | No profile used!"_s);
    EXPECT_EQ(m_window->size(), QSize(719, 487));
    for (const char* name : { "CreateBtn", "LoadBtn", "DeleteBtn", "MainGroup", "ExtraGroup", "NextBtn",
             "AddTitleBtn", "DelTitleBtn", "AddDescBtn", "DelDescBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : { "arventName", "ProfileList", "CloseBtn" })
        EXPECT_TRUE(enabled(name)) << name;
    // The Project field is kept hidden.
    EXPECT_FALSE(Find("Project")->isVisible());
    EXPECT_EQ(text("WebsiteUrl"), u"http://"_s);
}

TEST_F(WebsiteInfoTest, CreateNeedsThreeCharactersAndOpensAnEmptyProfile)
{
    selectLanguage("English");
    // A profile is opened first, so the test also shows that Create empties the fields that
    // profile filled.
    existingProfile(u"Old Site"_s, Sample(u"Someone"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    EXPECT_EQ(text("AuthorName"), u"Someone"_s);

    // Two characters, one short of the minimum; the third enables Create.
    typeInto("arventName", u"ab"_s);
    EXPECT_FALSE(enabled("CreateBtn"));
    QTest::keyClicks(edit("arventName"), u"c"_s);
    EXPECT_TRUE(enabled("CreateBtn"));
    click("CreateBtn");

    EXPECT_EQ(m_window->ProjectName(), u"abc"_s);
    EXPECT_EQ(Find<QComboBox>("ProfileList")->currentText(), u"abc"_s);
    EXPECT_EQ(WebsiteProfileStore().ReadList(), (QStringList { u"Old Site"_s, u"abc"_s }));
    // The new file is written at once, and it starts with an empty owner name.
    EXPECT_TRUE(profileBytes(u"abc"_s).startsWith("[Owner]\r\nName=\r\n"));
    EXPECT_EQ(m_window->windowTitle(), u"Website Info | Profile: abc"_s);
    // The name box is emptied as well after a successful Create.
    for (const char* name : { "AuthorName", "WebsiteUrl", "ExtraThumbnail", "ExtraRSSAdress", "arventName" })
        EXPECT_TRUE(text(name).isEmpty()) << name;
    EXPECT_TRUE(entries("TitleList").isEmpty());
    for (const char* name : { "LoadBtn", "DeleteBtn", "MainGroup", "ExtraGroup" })
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("CreateBtn"));
    // Next stays off because the new profile has neither a title nor a description.
    EXPECT_FALSE(enabled("NextBtn"));
}

TEST_F(WebsiteInfoTest, WithoutCatalogueTheProfileCaptionIsTheName)
{
    open();
    create(u"Plain"_s);
    EXPECT_EQ(m_window->windowTitle(), u"Plain"_s);
}

TEST_F(WebsiteInfoTest, RefusedNamesShowAMessageAndWriteNothing)
{
    // The names below cover a differently cased copy of "Shop", reserved device names with and
    // without an extension, path separators, a question mark, and a name made only of spaces.
    existingProfile(u"Shop"_s, {});
    // The list's bytes are kept so the test can show that no refusal rewrites the list.
    const QByteArray list = m_data.read(u"arvent/profiles.vlm"_s);
    open();
    for (const QString& name :
        { u"SHOP"_s, u"CON"_s, u"lpt1.txt"_s, u"../x"_s, u"a/b/c"_s, u"why?"_s, u"   "_s }) {
        SCOPED_TRACE(qPrintable(name));
        edit("arventName")->clear();
        create(name);
        EXPECT_FALSE(Find<QLabel>("NameMessage")->text().isEmpty());
        EXPECT_TRUE(m_window->ProjectName().isEmpty());
        EXPECT_EQ(Find<QComboBox>("ProfileList")->count(), 1);
        EXPECT_FALSE(enabled("MainGroup"));
    }
    EXPECT_EQ(m_data.read(u"arvent/profiles.vlm"_s), list);
    // Two files: the profiles list and Shop's own file.
    EXPECT_EQ(QDir(m_data.file(u"arvent"_s)).entryList(QDir::Files).size(), 2);

    // Editing the name clears the message.
    QTest::keyClicks(edit("arventName"), u"x"_s);
    EXPECT_TRUE(Find<QLabel>("NameMessage")->text().isEmpty());
}

TEST_F(WebsiteInfoTest, TitlesAndDescriptionsNewestOnTopWithNextRule)
{
    open();
    create(u"Alpha"_s);

    typeInto("WebsiteTitle", u"A"_s);
    // One character is too short for a title; the second one enables Add.
    EXPECT_FALSE(enabled("AddTitleBtn"));
    typeInto("WebsiteTitle", u"a"_s);
    EXPECT_TRUE(enabled("AddTitleBtn"));
    click("AddTitleBtn");
    // Add empties the input box and turns itself off again.
    EXPECT_TRUE(text("WebsiteTitle").isEmpty());
    EXPECT_FALSE(enabled("AddTitleBtn"));
    typeInto("WebsiteTitle", u"Bb"_s);
    click("AddTitleBtn");
    // The newest entry goes on top.
    EXPECT_EQ(entries("TitleList"), (QStringList { u"Bb"_s, u"Aa"_s }));
    // Adding writes the profile to disk straight away.
    EXPECT_EQ(LoadWebsiteProfile(u"Alpha"_s).titles, (QStringList { u"Bb"_s, u"Aa"_s }));
    EXPECT_FALSE(enabled("NextBtn")) << "a title but no description";

    typeInto("WebsiteDescription", u"Dd"_s);
    click("AddDescBtn");
    // Next needs at least one title and at least one description.
    EXPECT_TRUE(enabled("NextBtn"));

    // A click on an entry copies it into the input box and allows removing it.
    clickEntry("TitleList", 1);
    EXPECT_EQ(text("WebsiteTitle"), u"Aa"_s);
    EXPECT_TRUE(enabled("DelTitleBtn"));
    click("DelTitleBtn");
    EXPECT_EQ(entries("TitleList"), QStringList { u"Bb"_s });
    EXPECT_EQ(LoadWebsiteProfile(u"Alpha"_s).titles, QStringList { u"Bb"_s });

    // No entry selected now: a further click changes and saves nothing.
    QFile::remove(m_data.file(u"arvent/Alpha.vlm"_s));
    click("DelTitleBtn");
    EXPECT_EQ(entries("TitleList"), QStringList { u"Bb"_s });
    EXPECT_FALSE(QFile::exists(m_data.file(u"arvent/Alpha.vlm"_s)));

    clickEntry("DescriptionList", 0);
    click("DelDescBtn");
    EXPECT_TRUE(entries("DescriptionList").isEmpty());
    // Removing the only description turns Next off again.
    EXPECT_FALSE(enabled("NextBtn"));
    EXPECT_TRUE(LoadWebsiteProfile(u"Alpha"_s).descriptions.isEmpty());
}

TEST_F(WebsiteInfoTest, AClickIntoAnEditSavesButTheKeyboardDoesNot)
{
    open();
    create(u"Alpha"_s);
    typeInto("AuthorName", u"Ana"_s);
    // Focus leaves by keyboard only, and that alone does not write the profile.
    QTest::keyClick(edit("AuthorName"), Qt::Key_Tab);
    EXPECT_TRUE(LoadWebsiteProfile(u"Alpha"_s).authorName.isEmpty());

    click("ExtraRssTitle");
    // Clicking into another edit writes the whole profile, including the name typed earlier.
    EXPECT_EQ(LoadWebsiteProfile(u"Alpha"_s).authorName, u"Ana"_s);

    typeInto("ExtraRssTitle", u"News"_s);
    // Close writes any typing not yet saved and hides the window.
    click("CloseBtn");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(LoadWebsiteProfile(u"Alpha"_s).extraRssTitle, u"News"_s);
    // The last caption the main window received names the open profile.
    EXPECT_EQ(m_main.captions.value(m_main.captions.size() - 1), u"Arvent [ Alpha ]"_s);
    // Closing with a profile open turns on the main window's Select and Report commands.
    EXPECT_TRUE(m_main.enabled.testFlag(MainCommand::SelectTool));
    EXPECT_TRUE(m_main.enabled.testFlag(MainCommand::ReportTool));
}

TEST_F(WebsiteInfoTest, ChoosingAnotherProfileSavesTheOpenOneFirst)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    existingProfile(u"Second"_s, Sample(u"Bogdan"_s, { u"T2"_s, u"T3"_s }, {}));
    open();
    chooseProfile(0);
    EXPECT_EQ(text("AuthorName"), u"Ana"_s);
    EXPECT_TRUE(enabled("NextBtn"));
    EXPECT_TRUE(m_main.enabled.testFlag(MainCommand::SelectTool));

    // Typed only; no click has saved it.
    typeInto("AuthorName", u" Pop"_s);
    chooseProfile(1);
    // Choosing Second wrote First before loading Second.
    EXPECT_EQ(LoadWebsiteProfile(u"First"_s).authorName, u"Ana Pop"_s);
    EXPECT_EQ(m_window->ProjectName(), u"Second"_s);
    EXPECT_EQ(text("AuthorName"), u"Bogdan"_s);
    EXPECT_EQ(entries("TitleList"), (QStringList { u"T2"_s, u"T3"_s }));
    // An emptied list is stored as "0" and comes back empty: no Next.
    EXPECT_TRUE(entries("DescriptionList").isEmpty());
    EXPECT_FALSE(enabled("NextBtn"));
    // The bare name, because no language was selected.
    EXPECT_EQ(m_window->windowTitle(), u"Second"_s);
}

// Nothing typed is lost when another profile takes the window's place.
TEST_F(WebsiteInfoTest, CreateWritesTheOpenProfileBeforeEmptyingTheFields)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    typeInto("AuthorName", u" Pop"_s); // typed only: no click saved it yet
    create(u"Second"_s);
    EXPECT_EQ(LoadWebsiteProfile(u"First"_s).authorName, u"Ana Pop"_s);
    EXPECT_EQ(LoadWebsiteProfile(u"First"_s).titles, QStringList { u"T1"_s });
    EXPECT_EQ(m_window->ProjectName(), u"Second"_s);
    EXPECT_TRUE(text("AuthorName").isEmpty());
}

TEST_F(WebsiteInfoTest, EnterCreatesTheProfileAndAddsTitlesAndDescriptions)
{
    open();
    typeInto("arventName", u"ab"_s);
    QTest::keyClick(edit("arventName"), Qt::Key_Return);
    EXPECT_TRUE(m_window->ProjectName().isEmpty()) << "too short: Enter does what Create would, nothing";
    EXPECT_TRUE(m_window->isVisible()) << "Enter never reaches the window's buttons";
    QTest::keyClicks(edit("arventName"), u"c"_s);
    // Key_Enter works like Return.
    QTest::keyClick(edit("arventName"), Qt::Key_Enter);
    EXPECT_EQ(m_window->ProjectName(), u"abc"_s);

    typeInto("WebsiteTitle", u"Tea"_s);
    // Return in the title or description box works like its Add button.
    QTest::keyClick(edit("WebsiteTitle"), Qt::Key_Return);
    typeInto("WebsiteDescription", u"Herbal teas"_s);
    QTest::keyClick(edit("WebsiteDescription"), Qt::Key_Return);
    EXPECT_EQ(entries("TitleList"), QStringList { u"Tea"_s });
    EXPECT_EQ(entries("DescriptionList"), QStringList { u"Herbal teas"_s });
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_main.selectionsOpened, 0) << "Enter is not Next";
}

TEST_F(WebsiteInfoTest, LoadDiscardsUnsavedEdits)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, {}));
    open();
    chooseProfile(0);
    // Everything is selected so the typing replaces the text.
    edit("AuthorName")->selectAll();
    typeInto("AuthorName", u"Changed"_s);
    // Load rereads the file without saving first, so the typed text is lost both on screen and on
    // disk.
    click("LoadBtn");
    EXPECT_EQ(text("AuthorName"), u"Ana"_s);
    EXPECT_EQ(LoadWebsiteProfile(u"First"_s).authorName, u"Ana"_s);
}

TEST_F(WebsiteInfoTest, NextSavesOpensSelectionAndCloses)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    typeInto("AuthorName", u"!"_s);
    bool visibleDuringSelection = false;
    // Runs while the selection opens; it records whether the details window was still showing at
    // that moment.
    m_main.duringSelection = [&] { visibleDuringSelection = m_window->isVisible(); };
    click("NextBtn");
    EXPECT_EQ(m_main.selectionsOpened, 1);
    EXPECT_TRUE(visibleDuringSelection);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(LoadWebsiteProfile(u"First"_s).authorName, u"Ana!"_s);
    // The last two captions the main window got; both name the open profile.
    EXPECT_EQ(m_main.captions.mid(m_main.captions.size() - 2),
        (QStringList { u"Arvent 5.5 [ First ]"_s, u"Arvent [ First ]"_s }));
}

TEST_F(WebsiteInfoTest, ShowingAgainResetsTheCaptionFromTheCatalogue)
{
    selectLanguage("English");
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    EXPECT_EQ(m_window->windowTitle(), u"Website Info | Profile: First"_s);
    // Hiding and showing again resets the caption to the no-profile text, even though the profile
    // stays open.
    m_window->hide();
    m_window->show();
    EXPECT_EQ(m_window->windowTitle(), u"Website Info | No profile used!"_s);
    EXPECT_EQ(m_window->ProjectName(), u"First"_s);
    EXPECT_EQ(Find<QPushButton>("LoadBtn")->text(), u"    Load"_s);

    // A language changed while the window is hidden is picked up at the next show.
    selectLanguage("Romanian");
    m_window->hide();
    m_window->show();
    EXPECT_EQ(m_window->windowTitle(), u"Informații site | Niciun profil folosit!"_s);
    EXPECT_EQ(Find<QLabel>("OwnerNameLabel")->text(), u"Nume proprietar:"_s);
    EXPECT_EQ(Find<QGroupBox>("ExtraGroup")->title(), u"Informații suplimentare:"_s);
    // Load brings back the profile caption, now in the new language.
    click("LoadBtn");
    EXPECT_EQ(m_window->windowTitle(), u"Informații site | Profil: First"_s);
}

TEST_F(WebsiteInfoTest, DeleteKeepsFieldTextsAndDisablesTheGroups)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    existingProfile(u"Second"_s, {});
    open();
    chooseProfile(0);
    QString question;
    // The timer fires inside the event loop that runs while the dialog is up, so it answers the
    // question before click("DeleteBtn") returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = m_window->DeleteDialog();
        question = dialog->findChild<QLabel*>(u"ProfileLabel"_s)->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"YesBtn"_s), Qt::LeftButton);
    });
    click("DeleteBtn");

    EXPECT_EQ(question, u"First ?"_s);
    EXPECT_FALSE(m_window->DeleteDialog()->isVisible());
    EXPECT_FALSE(QFile::exists(m_data.file(u"arvent/First.vlm"_s)));
    EXPECT_EQ(WebsiteProfileStore().ReadList(), QStringList { u"Second"_s });
    auto* list = Find<QComboBox>("ProfileList");
    EXPECT_EQ(list->count(), 1);
    // Nothing is chosen after the deletion, although Second remains in the list.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(m_window->ProjectName().isEmpty());
    // The fields keep the deleted profile's texts; only their groups are turned off.
    EXPECT_EQ(text("AuthorName"), u"Ana"_s);
    EXPECT_EQ(entries("TitleList"), QStringList { u"T1"_s });
    for (const char* name : { "LoadBtn", "DeleteBtn", "MainGroup", "ExtraGroup", "NextBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(m_window->windowTitle(), u"Website Info | No profile used!"_s);

    // With no profile selected, closing saves nothing and leaves the main window alone.
    const qsizetype captions = m_main.captions.size();
    click("CloseBtn");
    EXPECT_EQ(m_main.captions.size(), captions);
    EXPECT_FALSE(QFile::exists(m_data.file(u"arvent/First.vlm"_s)));
}

TEST_F(WebsiteInfoTest, AFailedDeletionShowsTheCodeAndChangesNothing)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    // The file is removed in advance so that deleting it fails.
    QFile::remove(m_data.file(u"arvent/First.vlm"_s));
    QString message;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = m_window->DeleteDialog();
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"YesBtn"_s), Qt::LeftButton);
        // If the failure box does not appear, message stays empty and the check below fails.
        if (auto* box = dialog->findChild<QMessageBox*>(u"DeleteFailedMessage"_s)) {
            message = box->text();
            box->close();
        }
        // The dialog stays open after a failure; No then closes it, so click("DeleteBtn") can
        // return.
        stillOpen = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"NoBtn"_s), Qt::LeftButton);
    });
    click("DeleteBtn");
    EXPECT_EQ(message, u"Your website profile was not succesfully removed, error = 2"_s);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(m_window->ProjectName(), u"First"_s);
    EXPECT_EQ(WebsiteProfileStore().ReadList(), QStringList { u"First"_s });
    EXPECT_TRUE(enabled("MainGroup"));
}

// Makes the "arvent" folder unwritable. Permissions do not stop root, so a
// file then takes the folder's place, which fails for everyone.
void BlockFolder(const QString& folder)
{
    // Read and search only, for the owner.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(folder + u"/probe"_s);
    // If the probe cannot be written, the permissions already block writes and the folder stays as
    // it is.
    if (!probe.open(QIODevice::WriteOnly))
        return;
    probe.close();
    probe.remove();
    // Here the probe could be written, so the write permission is restored to allow the rename.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().rename(folder, folder + u".away"_s);
    // A plain file now sits at the folder's path, so writes of files inside that path fail.
    QFile blocker(folder);
    // An ASSERT in a void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

TEST_F(WebsiteInfoTest, AnUnwritableFolderEndsTheActionAndIsLogged)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    // Blocked after the profile is loaded, so the window holds values but every later write fails.
    BlockFolder(m_data.file(u"arvent"_s));

    typeInto("AuthorName", u" Pop"_s);
    click("AuthorPhone");
    // The field keeps the typed text even though the save failed.
    EXPECT_EQ(text("AuthorName"), u"Ana Pop"_s);
    // The failure is recorded in the log in the data folder.
    EXPECT_TRUE(m_data.read(u"velmora.log"_s).contains("Unable to write to"));

    // Create stops at the list write: nothing half-made stays on screen.
    create(u"Newer"_s);
    EXPECT_EQ(m_window->ProjectName(), u"First"_s);
    EXPECT_EQ(Find<QComboBox>("ProfileList")->count(), 1);
    // The open profile's fields are not emptied either.
    EXPECT_EQ(text("AuthorName"), u"Ana Pop"_s);

    typeInto("WebsiteTitle", u"New title"_s);
    click("AddTitleBtn");
    // The added title still shows in the list, and Next still counts it, though it could not be
    // stored.
    EXPECT_EQ(entries("TitleList"), (QStringList { u"New title"_s, u"T1"_s }));
    EXPECT_TRUE(enabled("NextBtn"));
}

TEST_F(WebsiteInfoTest, ValuesForTheFillEngineAndTheSessionStop)
{
    existingProfile(u"First"_s, Sample(u"Ana"_s, { u"T1"_s }, { u"D1"_s }));
    open();
    chooseProfile(0);
    // The keys are the fields' object names plus "Project".
    const QHash<QString, QString> values = m_window->CurrentFillValues();
    EXPECT_EQ(values.value(u"Project"_s), u"First"_s);
    EXPECT_EQ(values.value(u"AuthorName"_s), u"Ana"_s);
    EXPECT_EQ(values.value(u"WebsiteUrl"_s), u"http://example.org/"_s);
    // The key is present even when the field is empty.
    EXPECT_TRUE(values.contains(u"ExtraRSSAdress"_s));
    EXPECT_EQ(m_window->Titles(), QStringList { u"T1"_s });
    // The full path inside the data folder.
    EXPECT_EQ(m_window->ProfileFile(), m_data.file(u"arvent/First.vlm"_s));

    typeInto("AuthorPhone", u"555"_s);
    // Ends the profile; the assertion's message notes that the edits are written first.
    m_window->CloseProfile();
    EXPECT_EQ(LoadWebsiteProfile(u"First"_s).authorPhone, u"555"_s) << "the edits are written first";
    // No profile: nothing to edit and no way on to a session.
    for (const char* name : { "MainGroup", "ExtraGroup", "NextBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(m_window->ProjectName().isEmpty());
    EXPECT_TRUE(text("AuthorName").isEmpty());
    EXPECT_TRUE(m_window->Titles().isEmpty());
    EXPECT_EQ(Find<QComboBox>("ProfileList")->currentIndex(), -1);
    EXPECT_FALSE(enabled("LoadBtn"));
    EXPECT_EQ(m_window->windowTitle(), u"Website Info | No profile Used"_s);
}

// Both windows in both shipped languages: the profile caption, the question
// and a refused name's message come from the catalogue. Grabs of them are
// saved for looking at when VELMORA_SHOTS_DIR is set.
TEST_F(WebsiteInfoTest, ShippedLanguagesWordTheCaptionQuestionAndRefusal)
{
    struct Case
    {
        const char* language;
        QString caption;
        QString refusal;
        QString addressHint;
    };
    const Case cases[] = {
        { "English", u"Website Info | Profile: Tea House"_s,
            u"This name is reserved by the system; please choose another one."_s,
            u"The address of the site to submit, beginning with http:// or https://."_s },
        { "Romanian", u"Informații site | Profil: Tea House"_s,
            u"Acest nume este rezervat de sistem; alegeți altul."_s,
            u"Adresa site-ului de trimis, începând cu http:// sau https://."_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        selectLanguage(c.language);
        // The old window is destroyed before the data is reset, so the next open() builds a fresh
        // window that reads the new language.
        m_window.reset();
        // Every file is removed, so each language starts with the same two profiles.
        QFile::remove(m_data.file(u"arvent/profiles.vlm"_s));
        for (const QString& f : QDir(m_data.file(u"arvent"_s)).entryList(QDir::Files))
            QFile::remove(m_data.file(u"arvent/"_s + f));
        existingProfile(u"Tea House"_s,
            Sample(u"Ana Pop"_s, { u"The Tea House"_s, u"Tea House - herbal teas"_s },
                { u"Herbal teas from the Carpathians."_s }));
        existingProfile(u"Bike Shop"_s, {});
        open();
        chooseProfile(0);
        QTest::qWait(50); // the texts of the language are laid out
        EXPECT_EQ(m_window->windowTitle(), c.caption);
        // Every field says what it is for, in the catalogue's language.
        EXPECT_EQ(Find("WebsiteUrl")->toolTip(), c.addressHint);
        for (const char* field : { "arventName", "ProfileList", "AuthorName", "AuthorEmail", "AuthorPhone",
                 "AuthorCity", "WebsiteKeywords", "WebsiteTitle", "WebsiteDescription", "TitleList",
                 "DescriptionList", "ExtraThumbnail", "ExtraRssTitle", "ExtraRSSAdress" })
            EXPECT_FALSE(Find(field)->toolTip().isEmpty()) << field;
        const QString lang = QString::fromLatin1(c.language).toLower();
        // test::SaveShot writes a grab only when VELMORA_SHOTS_DIR is set.
        test::SaveShot(m_window.get(), u"website_info_"_s + lang);

        // The dialog reads its texts when it is created; a fresh window makes a fresh one.
        DeleteProfileDialog* dialog = m_window->DeleteDialog();
        dialog->show();
        QTest::qWait(50);
        EXPECT_EQ(dialog->findChild<QLabel*>(u"ProfileLabel"_s)->text(), u"Tea House ?"_s);
        test::SaveShot(dialog, u"delete_profile_info_"_s + lang);
        dialog->hide();

        // "CON" is one of the refused names, so the refusal text can be checked.
        typeInto("arventName", u"CON"_s);
        click("CreateBtn");
        QTest::qWait(50);
        EXPECT_EQ(Find<QLabel>("NameMessage")->text(), c.refusal);
        test::SaveShot(m_window.get(), u"website_info_refused_"_s + lang);
    }
}

} // namespace
