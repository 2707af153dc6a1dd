// The shipped catalogues: every language carries every section and key of the English one.

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "common/text_encoding.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

QString Shipped(const QString& language)
{
    return QStringLiteral(VELMORA_FIXTURES) + u"/../../data/language/"_s + language + u"/language.vlml"_s;
}

QStringList SectionNames(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString& line : SplitLines(DecodeText(file.readAll()))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
            names << trimmed.mid(1, trimmed.size() - 2);
    }
    return names;
}

// A key missing from a catalogue empties its caption, so a translation that
// forgets one shows a blank control.
TEST(CatalogueData, EveryLanguageHoldsEveryEnglishKey)
{
    const IniFile english(Shipped(u"English"_s));
    const QStringList sections = SectionNames(english.path());
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.size(), QSet<QString>(sections.begin(), sections.end()).size()) << "a section twice";
    for (const QString& language : { u"Romanian"_s }) {
        const IniFile other(Shipped(language));
        ASSERT_TRUE(other.exists());
        for (const QString& section : sections) {
            SCOPED_TRACE(QString(language + u" ["_s + section + u"]"_s).toStdString());
            ASSERT_TRUE(other.SectionExists(section));
            for (const auto& [key, text] : english.ReadSectionValues(section)) {
                EXPECT_TRUE(other.ValueExists(section, key)) << key.toStdString();
                if (!text.isEmpty())
                    EXPECT_FALSE(other.ReadString(section, key).isEmpty()) << key.toStdString();
            }
        }
    }
}

// Quoted values keep the blanks the design texts start or end with.
TEST(CatalogueData, QuotedValuesKeepTheirBlanks)
{
    const IniFile english(Shipped(u"English"_s));
    EXPECT_EQ(english.ReadString(u"CastrelMain"_s, u"HomeTb"_s), u"   Home  "_s);
    EXPECT_EQ(english.ReadString(u"CastrelMain"_s, u"SelectTb"_s), u" Select sites"_s);
    EXPECT_EQ(english.ReadString(u"ProductDetails"_s, u"Load"_s), u"    Load"_s);
    EXPECT_EQ(english.ReadString(u"ProductsDetails"_s, u"SavedProducts"_s), u"Saved products:"_s);
}

} // namespace
