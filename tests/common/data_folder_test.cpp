// Tests of the data folder: its subfolders and the shipped databases copied into it.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "support/temp_data_folder.h"

using namespace velmora;

TEST(DataFolder, EnsureCreatesFoldersAndCopiesOnlyMissingDatabases)
{
    test::TempDataFolder data;
    // The data folder path must end with a slash, so that subpaths can be joined to it by simple
    // concatenation.
    ASSERT_TRUE(GetDataFolder().endsWith(u'/'));
    // A database that already exists and holds user content: EnsureDataFolder must leave it
    // exactly as it is.
    data.write(QStringLiteral("db/Brisel.csv"), "TITLE\r\nmine\r\n");

    EnsureDataFolder();

    for (const char* sub : { "db", "arvent", "feed", "products", "Downloads" })
        EXPECT_TRUE(QDir(data.file(QLatin1String(sub))).exists()) << sub;
    EXPECT_EQ(data.read(QStringLiteral("db/Brisel.csv")), QByteArray("TITLE\r\nmine\r\n"));
    // Arvent.csv was missing, so it must be a byte-for-byte copy of the file shipped in the
    // program folder.
    QFile shipped(GetProgramFolder() + QStringLiteral("db/Arvent.csv"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.read(QStringLiteral("db/Arvent.csv")), shipped.readAll());
}
