// Tests of the options and restart dialogs, driven as the user drives them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/ini_file.h"
#include "common/page_rank_provider.h"
#include "launcher/app_restart.h"
#include "launcher/launcher_windows.h"
#include "launcher/options_unit.h"
#include "support/controls.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_catalogue.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Sends a real left-button press and release to the push button with this object name inside
// window, so the button's handlers run before this returns, the way they do for a user.
void click(const QWidget* window, const char* button)
{
    QTest::mouseClick(test::Find<QPushButton>(window, button), Qt::LeftButton);
}

} // namespace

TEST(OptionsUnitTest, CreationShowsTheStoredLanguageWhenListedAndThePopUpSetting)
{
    // Each case pairs an options.ini body with what the dialog must show. Section and key names
    // match whatever their case, and BlockPopup=0x1 counts as ticked. The language value must
    // equal a listed entry exactly, so "Klingon", "romanian" and an empty value select nothing.
    // BlockPopup=yes leaves the box unticked.
    const struct
    {
        const char* options; // nullptr: no options.ini
        QString selected; // empty: no entry selected
        bool blockPopup;
    } cases[] = {
        { nullptr, {}, false },
        { "[Language]\r\nSelected=Romanian\r\n[Options]\r\nBlockPopup=1\r\n", u"Romanian"_s, true },
        { "[LANGUAGE]\r\nselected=English\r\n[options]\r\nblockpopup=0x1\r\n", u"English"_s, true },
        { "[Language]\r\nSelected=Klingon\r\n", {}, false },
        { "[Language]\r\nSelected=romanian\r\n[Options]\r\nBlockPopup=0\r\n", {}, false },
        { "[Language]\r\nSelected=\r\n[Options]\r\nBlockPopup=yes\r\n", {}, false },
    };
    for (const auto& c : cases) {
        // A new data folder is made inside the loop, so one case's options.ini is gone before the
        // next case is built.
        test::TempDataFolder data;
        if (c.options)
            data.write(u"options.ini"_s, c.options);
        // The dialog reads options.ini when it is constructed, so it is built only after the file
        // is written.
        TOptionsUnit options;
        auto* list = test::Find<QComboBox>(&options, "LanguageList");
        // The list holds the entries of the shipped languages file, two of them, whatever
        // options.ini names.
        EXPECT_EQ(list->count(), 2) << "the shipped languages.vlml";
        // A current index below zero means no entry is selected. It is mapped to an empty string
        // so it compares equal to the cases that expect no selection.
        EXPECT_EQ(list->currentIndex() < 0 ? QString() : list->currentText(), c.selected) << c.options;
        EXPECT_EQ(test::Find<QCheckBox>(&options, "BlockPopup")->isChecked(), c.blockPopup) << c.options;
    }
}

TEST(OptionsUnitTest, OkStoresTheLanguageAndPopUpSettingThenShowsTheRestartDialog)
{
    test::TempDataFolder data;
    data.write(u"options.ini"_s, "[Language]\r\nSelected=Romanian\r\n[Options]\r\nBlockPopup=1\r\n");
    // The options window is taken from LauncherWindows, which also holds the restart window that
    // Ok brings up.
    LauncherWindows windows;
    TOptionsUnit* options = windows.OptionsWindow();
    options->show();
    test::Find<QComboBox>(options, "LanguageList")->setCurrentText(u"English"_s);
    test::Find<QCheckBox>(options, "BlockPopup")->setChecked(false);
    test::SaveShot(options, u"options"_s);

    // The restart dialog runs modally inside Ok; look at it, then leave it.
    bool restartShown = false;
    bool optionsClosedFirst = false;
    // The timer fires only once an event loop runs, which is the modal restart dialog that the
    // click on Ok starts. The lambda waits up to 5000 ms for that dialog, notes whether the
    // options window was already hidden, grabs the dialog and clicks Cancel. That ends the modal
    // loop so the click below can return.
    QTimer::singleShot(0, [&] {
        restartShown = QTest::qWaitFor([&] { return windows.RestartWindow()->isVisible(); }, 5000);
        // This is read while the restart dialog is still up: the options window must already be
        // hidden when the restart dialog appears.
        optionsClosedFirst = !options->isVisible();
        test::SaveShot(windows.RestartWindow(), u"restart"_s);
        click(windows.RestartWindow(), "CancelBtn");
    });
    // This blocks until the timer's lambda has cancelled the restart dialog.
    click(options, "OkBtn");

    EXPECT_TRUE(restartShown);
    EXPECT_TRUE(optionsClosedFirst);
    EXPECT_FALSE(windows.RestartWindow()->isVisible());
    // The values are read back from the file rather than from the dialog. This checks what Ok
    // stored: the newly chosen language, and BlockPopup written as "0" once the box was unticked.
    const IniFile stored(data.file(u"options.ini"_s));
    EXPECT_EQ(stored.ReadString(u"Language"_s, u"Selected"_s), u"English"_s);
    EXPECT_EQ(stored.ReadString(u"Options"_s, u"BlockPopup"_s), u"0"_s);
}

TEST(OptionsUnitTest, OkWithNoLanguageSelectedStoresNothingAndKeepsTheDialogOpen)
{
    const QByteArray klingon = "[Language]\r\nSelected=Klingon\r\n";
    // Two ways of having no selection: a stored language that the shipped list lacks, or a
    // languages file path that does not exist, which leaves the list empty.
    const struct
    {
        const char* what;
        QString languageList;
    } cases[] = {
        { "a stored language the list lacks", TOptionsUnit::DefaultLanguageList() },
        { "no languages.vlml", u"/nonexistent/languages.vlml"_s },
    };
    for (const auto& c : cases) {
        test::TempDataFolder data;
        data.write(u"options.ini"_s, klingon);
        // The second argument is the path of the languages file to load instead of the default
        // list.
        TOptionsUnit options(nullptr, c.languageList);
        // Counts Confirmed emissions. None may occur when Ok is refused for lack of a language.
        QSignalSpy confirmed(&options, &TOptionsUnit::Confirmed);
        options.show();
        // Ticking the box means any write on Ok would change the file. The file must still hold
        // the Klingon text byte for byte.
        test::Find<QCheckBox>(&options, "BlockPopup")->setChecked(true);
        click(&options, "OkBtn");
        EXPECT_TRUE(options.isVisible()) << c.what;
        EXPECT_EQ(confirmed.size(), 0) << c.what;
        EXPECT_EQ(data.read(u"options.ini"_s), klingon) << c.what;
    }
}

TEST(OptionsUnitTest, CancelStoresNothingAndTheDialogKeepsTheChoicesShown)
{
    test::TempDataFolder data;
    // This folder has no options.ini, so the check after Cancel proves that Cancel creates none.
    TOptionsUnit options;
    options.show();
    test::Find<QComboBox>(&options, "LanguageList")->setCurrentText(u"Romanian"_s);
    test::Find<QCheckBox>(&options, "BlockPopup")->setChecked(true);
    click(&options, "CancelBtn");
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(QFile::exists(data.file(u"options.ini"_s)));

    // Settings are read at creation only: a file written meanwhile is not seen.
    data.write(u"options.ini"_s, "[Language]\r\nSelected=English\r\n");
    // Showing the dialog again keeps Romanian and the ticked box from before Cancel, not English
    // from the file just written.
    options.show();
    EXPECT_EQ(test::Find<QComboBox>(&options, "LanguageList")->currentText(), u"Romanian"_s);
    EXPECT_TRUE(test::Find<QCheckBox>(&options, "BlockPopup")->isChecked());
}

TEST(OptionsUnitTest, DialogsTakeTheirTextsFromTheCatalogueAndAMissingKeyEmptiesItsControl)
{
    test::TempDataFolder data;
    // The Options section has no BlockPopup key. It is used to show that a missing key leaves its
    // control with empty text rather than the English default.
    test::TestCatalogue catalogue(uR"([Options]
Title=Opțiuni
LanguageLabel=Limba:
CancelBtn=Renunță
OkBtn=Bine
[AppRestart]
Title=Informație
MustRestartLabel=Aplicația trebuie repornită.
NowLaterLabel=Apăsați Repornește acum sau Renunță pentru mai târziu.
RestartBtn=Repornește
CancelBtn=Renunță
)"_s);
    TOptionsUnit options;
    TAppRestart restartBefore;
    // Selecting the catalogue makes it the current language in the data folder. Dialogs already
    // built see it only when they apply their texts again.
    catalogue.select(data);

    // The restart dialog applies its texts at creation and at each showing;
    // the options dialog at each showing.
    TAppRestart restartAfter;
    EXPECT_EQ(test::Find<QPushButton>(&restartAfter, "RestartBtn")->text(), u"Repornește"_s);
    // restartBefore was built before the catalogue was selected and has not been shown, so it
    // still carries the English text.
    EXPECT_EQ(test::Find<QPushButton>(&restartBefore, "RestartBtn")->text(), u"Restart"_s);
    restartBefore.show();
    EXPECT_EQ(restartBefore.windowTitle(), u"Informație"_s);
    EXPECT_EQ(
        test::Find<QLabel>(&restartBefore, "MustRestartLabel")->text(), u"Aplicația trebuie repornită."_s);

    // The options dialog keeps its old title until it is shown.
    EXPECT_EQ(options.windowTitle(), u"Options"_s);
    options.show();
    EXPECT_EQ(options.windowTitle(), u"Opțiuni"_s);
    EXPECT_EQ(test::Find<QLabel>(&options, "LanguageLabel")->text(), u"Limba:"_s);
    // With no BlockPopup key in the catalogue, the check box text becomes empty instead of keeping
    // its English text.
    EXPECT_EQ(test::Find<QCheckBox>(&options, "BlockPopup")->text(), QString()) << "no BlockPopup key";
    EXPECT_EQ(test::Find<QPushButton>(&options, "OkBtn")->text(), u"Bine"_s);
}

TEST(OptionsUnitTest, LiveRankProviderAndKeyGoToTheUsersEndpointsFileOnlyWhenChanged)
{
    test::TempDataFolder data;
    data.write(u"options.ini"_s, "[Language]\r\nSelected=English\r\n");
    // The user's endpoints.ini, which must stay absent while the provider is left at index 0.
    const QString endpoints = data.file(u"endpoints.ini"_s);
    {
        TOptionsUnit options;
        options.show();
        // Index 0 is the provider chosen by default, and with it the key field is disabled.
        EXPECT_EQ(test::Find<QComboBox>(&options, "RankProviderList")->currentIndex(), 0);
        EXPECT_FALSE(test::Find<QLineEdit>(&options, "RankKeyEdit")->isEnabled());
        click(&options, "OkBtn");
        EXPECT_FALSE(QFile::exists(endpoints)) << "nothing chosen, nothing written";
    }
    {
        TOptionsUnit options;
        options.show();
        // Choosing index 1 enables the key field. ReadPageRankSettings later reports this choice
        // as RankProvider::OpenPageRank.
        test::Find<QComboBox>(&options, "RankProviderList")->setCurrentIndex(1);
        auto* key = test::Find<QLineEdit>(&options, "RankKeyEdit");
        EXPECT_TRUE(key->isEnabled());
        // keyClicks types each character as a key event, so the edit reacts as it does to a user
        // typing.
        QTest::keyClicks(key, u"my-own-key"_s);
        test::SaveShot(&options, u"options-rank"_s);
        click(&options, "OkBtn");
    }
    // This is read after the dialog of the second block was destroyed at its closing brace, so it
    // reflects only what Ok wrote to disk.
    EXPECT_EQ(ReadPageRankSettings().provider, RankProvider::OpenPageRank);
    EXPECT_EQ(ReadPageRankSettings().apiKey, u"my-own-key"_s);
    // The file that holds the key must grant no read permission to group or others: the masked
    // bits must be empty.
    EXPECT_EQ(QFile::permissions(endpoints) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());

    // A new dialog, created after the write, reads the saved provider and key back and shows the
    // key masked.
    TOptionsUnit again;
    EXPECT_EQ(test::Find<QComboBox>(&again, "RankProviderList")->currentIndex(), 1);
    EXPECT_EQ(test::Find<QLineEdit>(&again, "RankKeyEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(test::Find<QLineEdit>(&again, "RankKeyEdit")->text(), u"my-own-key"_s);
}
