// Tests of ProfileRow in the form a program without a name edit uses, and of its list writes.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "common/error.h"
#include "gui/profile_row.h"
#include "submission/profile_store.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

class ProfileRowTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the temp data folder exists before m_store and
    // m_row; the constructor then writes the list and calls Setup over that store.
    ProfileRowTest()
    {
        QDir().mkpath(m_data.file(u"products"_s));
        // Two names that differ only in case, one per CRLF line; the tests expect the list to show
        // both, a count of 2, with nothing chosen.
        m_data.write(u"products/list.vlm"_s, "Tool\r\ntool\r\n");
        ProfileRowSetup setup;
        setup.list = u"ProductList"_s;
        setup.existingLabel = u"SavedProductsLabel"_s;
        setup.openName = u"Product"_s;
        setup.existingText = u"Saved products:"_s;
        setup.createText = u"Create new"_s;
        setup.updateButton = true;
        m_row.Setup(m_store, setup);
    }
    template <typename T> T* Find(const char* name) const
    {
        // Looks the child up by object name; a missing widget is reported as a failure naming it,
        // and the null pointer is still returned.
        T* w = m_row.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    test::TempDataFolder m_data;
    ProfileStore m_store { u"products/"_s, u"list.vlm"_s };
    ProfileRow m_row;
};

TEST_F(ProfileRowTest, WithoutANameEditCreateIsAlwaysThereAndAsksTheProgram)
{
    auto* list = Find<QComboBox>("ProductList");
    EXPECT_EQ(list->count(), 2);
    // -1 means no saved profile is chosen yet.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(Find<QLabel>("SavedProductsLabel")->text(), u"Saved products:"_s);
    auto* create = Find<QPushButton>("CreateBtn");
    EXPECT_TRUE(create->isEnabled());
    EXPECT_EQ(create->text(), u"Create new"_s);
    for (const char* off : { "LoadBtn", "UpdateBtn", "DeleteBtn" })
        EXPECT_FALSE(Find<QPushButton>(off)->isEnabled()) << off;

    QSignalSpy created(&m_row, &ProfileRow::createClicked);
    create->click();
    EXPECT_EQ(created.count(), 1);
}

TEST_F(ProfileRowTest, AddingChoosesTheExactNameWithoutAChoiceSignal)
{
    QSignalSpy chosen(&m_row, &ProfileRow::profileChosen);
    // The new name lands after the two read from the file, hence index 2, and it is written back
    // through m_store.
    m_row.AddProfile(u"TOOL 2"_s);
    EXPECT_EQ(m_row.OpenName(), u"TOOL 2"_s);
    EXPECT_EQ(m_row.ChosenIndex(), 2);
    EXPECT_EQ(m_store.ReadList(), (QStringList { u"Tool"_s, u"tool"_s, u"TOOL 2"_s }));
    EXPECT_EQ(chosen.count(), 0);
    // A name the list holds in another case is refused.
    EXPECT_FALSE(m_row.NameRefusal(u"tool 2"_s).isEmpty());
    EXPECT_EQ(m_row.NameRefusal(u"Tool 3"_s), QString());
    // The product whose file would be the list file.
    EXPECT_EQ(
        m_row.NameRefusal(u"LIST"_s), ProfileStore::NameProblemText(ProfileStore::NameProblem::ListFile));
}

TEST_F(ProfileRowTest, AListThatCannotBeWrittenLeavesTheRowAsItWas)
{
    m_row.AddProfile(u"Tool 2"_s);
    // Deleting the products folder makes the next list write fail, so the second add throws and
    // must not change the open name, the names or the choice.
    QDir(m_data.file(u"products"_s)).removeRecursively();
    EXPECT_THROW(m_row.AddProfile(u"Tool 3"_s), Error);
    EXPECT_EQ(m_row.OpenName(), u"Tool 2"_s);
    EXPECT_EQ(m_row.Names(), (QStringList { u"Tool"_s, u"tool"_s, u"Tool 2"_s }));
    EXPECT_EQ(m_row.ChosenName(), u"Tool 2"_s);
}

} // namespace
