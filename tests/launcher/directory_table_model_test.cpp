// Tests of DirectoryTableModel: the item-model contract while records are edited, posted, dropped and
// deleted.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "launcher/directory_table_model.h"
#include "submission/directory_table.h"
#include "support/directory_csv.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

int ColumnOf(const DirectoryTableModel& model, int field)
{
    for (int i = 0; i < model.Columns().size(); ++i)
        if (model.Columns().at(i).field == field)
            return i;
    ADD_FAILURE() << "no column for field " << field;
    return 0;
}

} // namespace

TEST(DirectoryTableModel, KeepsTheItemModelContractThroughEditsAndResets)
{
    test::TempDataFolder data;
    data.write(u"db/Arvent.csv"_s,
        test::kDirectoryHeader
            + "Alpha|http://a.example/|http://a.example/add|3|English|free|0\r\n"
              "Beta|http://b.example/|http://b.example/add|4|German|paid|1\r\n"
              "Gamma|http://c.example/|http://c.example/add|5|Dutch|free|0\r\n");
    DirectoryTable table;
    table.Open(data.file(u"db/Arvent.csv"_s));
    DirectoryTableModel model(table);
    // Fatal: a broken contract ends the test program on the spot.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy failures(&model, &DirectoryTableModel::PostFailed);
    const int title = ColumnOf(model, DirectoryTable::Title);
    const int rank = ColumnOf(model, DirectoryTable::PageRank);

    // An edit shows at once and reaches the table when another row is edited.
    ASSERT_TRUE(model.setData(model.index(1, title), u"Beta Links"_s, Qt::EditRole));
    EXPECT_EQ(model.data(model.index(1, title), Qt::DisplayRole).toString(), u"Beta Links"_s);
    EXPECT_EQ(table.AsText(1, DirectoryTable::Title), u"Beta"_s);
    EXPECT_EQ(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), u"I"_s);
    ASSERT_TRUE(model.setData(model.index(2, title), u"Gamma Web"_s, Qt::EditRole));
    EXPECT_EQ(table.AsText(1, DirectoryTable::Title), u"Beta Links"_s);

    // Escape drops the edit; a value the field cannot take stays unposted.
    model.revert();
    EXPECT_EQ(model.data(model.index(2, title), Qt::DisplayRole).toString(), u"Gamma"_s);
    ASSERT_TRUE(model.setData(model.index(0, rank), u"high"_s, Qt::EditRole));
    EXPECT_FALSE(model.submit());
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(model.Editing());
    model.revert();

    model.SetIndicatorRow(0);
    model.SetIndicatorRow(2);
    model.SetIndicatorRow(-1);

    // A record deleted underneath, with an edit open.
    ASSERT_TRUE(model.setData(model.index(0, title), u"Alpha Index"_s, Qt::EditRole));
    model.BeginReset();
    table.SetCurrentRow(0);
    table.Delete();
    model.EndReset();
    EXPECT_FALSE(model.Editing());
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, title), Qt::DisplayRole).toString(), u"Beta Links"_s);
}
