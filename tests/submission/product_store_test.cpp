// Tests of the product files: layout and write order, reading, deletion codes.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/text_encoding.h"
#include "submission/product_store.h"
#include "submission/submission_record.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

class ProductStoreTest : public ::testing::Test
{
protected:
    // Each test gets an empty `products` folder inside its own temporary data folder.
    ProductStoreTest() { QDir().mkpath(m_data.file(u"products"_s)); }

    QString text(const QString& name) const
    {
        // Reads `products/<name>.vlm` and decodes it the way the program decodes text files.
        return DecodeText(m_data.read(u"products/"_s + name + u".vlm"_s));
    }

    test::TempDataFolder m_data;
};

TEST_F(ProductStoreTest, TheThreeKeysAreWrittenTogetherInOrderAndTheRecordStays)
{
    CreateProductFile(u"Tool"_s);
    // A new product file holds the three keys empty, in the order Email, PadUrl, Backlink.
    EXPECT_EQ(text(u"Tool"_s), u"[Product]\r\nEmail=\r\nPadUrl=\r\nBacklink=\r\n"_s);

    // The directory is marked before the profile is saved, so the save must keep the
    // `[Directories]` section after the rewritten `[Product]` keys.
    MarkDirectorySubmitted(ProductStore().ProfileFile(u"Tool"_s), u"Softpedia"_s);
    const ProductProfile product { u"me@tool.example"_s, u"http://tool.example/pad.xml"_s,
        u"http://tool.example/"_s };
    SaveProductProfile(u"Tool"_s, product);
    EXPECT_EQ(text(u"Tool"_s),
        u"[Product]\r\nEmail=me@tool.example\r\nPadUrl=http://tool.example/pad.xml\r\n"
        "Backlink=http://tool.example/\r\n[Directories]\r\nSoftpedia=1\r\n"_s);
    EXPECT_EQ(LoadProductProfile(u"Tool"_s), product);
    // The lookup ignores letter case: `SOFTPEDIA` finds the recorded `Softpedia`.
    EXPECT_TRUE(IsDirectorySubmitted(ProductStore().ProfileFile(u"Tool"_s), u"SOFTPEDIA"_s));
}

TEST_F(ProductStoreTest, MissingFilesAndKeysReadAsEmpty)
{
    m_data.write(u"products/Half.vlm"_s, "[Product]\r\nPadUrl=http://x/pad.xml\r\n");
    EXPECT_EQ(LoadProductProfile(u"Half"_s), (ProductProfile { {}, u"http://x/pad.xml"_s, {} }));
    // A missing file reads as an empty profile, and reading it does not create the file.
    EXPECT_EQ(LoadProductProfile(u"Gone"_s), ProductProfile {});
    EXPECT_FALSE(QFile::exists(m_data.file(u"products/Gone.vlm"_s)));
}

TEST_F(ProductStoreTest, NamesAndFoldersThatCannotBeWritten)
{
    // A short name is saved (no length test); the empty one means no product.
    SaveProductProfile(u"X"_s, { u"a"_s, u"b"_s, u"c"_s });
    EXPECT_EQ(LoadProductProfile(u"X"_s).padUrl, u"b"_s);
    // An empty name writes nothing, not even a file named `.vlm`.
    SaveProductProfile(QString(), { u"a"_s, u"b"_s, u"c"_s });
    EXPECT_FALSE(QFile::exists(m_data.file(u"products/.vlm"_s)));

    EXPECT_THROW(SaveProductProfile(u"../escape"_s, {}), Error);
    QDir(m_data.file(u"products"_s)).removeRecursively();
    // Without the products folder, creating a file throws instead of failing quietly.
    EXPECT_THROW(CreateProductFile(u"Tool"_s), Error);
}

TEST_F(ProductStoreTest, DeletingAFileRemovedByHandGivesCodeTwoAndKeepsTheList)
{
    QStringList list = { u"Tool"_s, u"Kit"_s };
    ProductStore().WriteList(list);
    CreateProductFile(u"Kit"_s);

    // 2 is the value of ENOENT, the code the profile store tests expect for a file that is already
    // gone. The list entry is kept when the delete fails.
    const int code = ProductStore().Delete(u"Tool"_s, list, 0);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ProductDeleteMessage(code), u"Your Product profile was not succesfully removed, error = 2"_s);
    EXPECT_EQ(ProductStore().ReadList(), list);

    // The third argument is the entry's position in the list; Kit sits at 1.
    EXPECT_EQ(ProductStore().Delete(u"Kit"_s, list, 1), 0);
    EXPECT_EQ(ProductStore().ReadList(), QStringList { u"Tool"_s });
    EXPECT_FALSE(QFile::exists(m_data.file(u"products/Kit.vlm"_s)));
}

} // namespace
