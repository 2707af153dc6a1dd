// Tests of the HTML, XML and CSV exports of a directory database.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/error.h"
#include "submission/database_export.h"
#include "submission/directory_table.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Each fixture name is appended straight after the trailing slash, so callers pass bare file names
// such as small.csv.
const QString kFixtures = QStringLiteral(VELMORA_FIXTURES "/export/");

// Reads the expected output as raw bytes, so a difference in line ends, quoting or encoding fails
// the comparison.
QByteArray Golden(const QString& name)
{
    return ReadWholeFile(kFixtures + name);
}

// Opens small.csv from the fixtures. GoldenFiles checks that it holds three records, and every
// test that uses it relies on that.
DirectoryTable SmallTable()
{
    DirectoryTable table;
    table.Open(kFixtures + u"small.csv"_s);
    return table;
}

// The line of `document` that starts with `start`.
QString LineStarting(const QByteArray& document, const QString& start)
{
    // Splits only on CR LF, so a match needs the HTML export to end its lines that way. Latin-1
    // maps each byte to one character, so no byte sequence can break the scan. When no line
    // matches, the result is an empty string, which then fails the caller's comparison.
    for (const QString& line : QString::fromLatin1(document).split(u"\r\n"_s))
        if (line.startsWith(start))
            return line;
    return {};
}

} // namespace

// Exports the three-record fixture in all three formats and compares each result byte for byte
// with a stored file. The CSV export must reproduce small.csv itself, so writing back an unedited
// table changes nothing.
TEST(DatabaseExport, GoldenFiles)
{
    const DirectoryTable table = SmallTable();
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(TableToHtml(table, DefaultExportStyle()), Golden(u"small.html"_s));
    EXPECT_EQ(TableToXml(table, DefaultExportStyle()), Golden(u"small.xml"_s));
    EXPECT_EQ(TableToCsv(table), Golden(u"small.csv"_s));
    // Exporting only reads the table. Changed must stay false after all three exports.
    EXPECT_FALSE(table.Changed());
}

TEST(DatabaseExport, HtmlTakesTheGridsFontsAndColours)
{
    const DirectoryTable table = SmallTable();
    ExportStyle style = DefaultExportStyle();
    // The four flags are bold, italic, underline and strike-through, in that order. The expected
    // CSS rule below and the title's <u><b> tags both show this order.
    style.cellFont = { u"Courier New"_s, 11, true, true, true, true, 0x102030 };
    // Only column 3 gets its own background and right alignment. The cell font is shared, so every
    // column rule carries Courier New, but only .Column3 carries these two values.
    style.columns[3].background = 0xFFFBF0;
    style.columns[3].alignment = ExportAlignment::Right;
    style.titleFont = { u"Arial"_s, 18, true, false, true, false, 0xABCDEF };
    style.titleBackground = 0x00FF7F;
    const QByteArray html = TableToHtml(table, style);

    // The comparison is exact, including the double blank before TEXT-ALIGN. Any change in the
    // generator's spacing fails here.
    EXPECT_EQ(LineStarting(html, u".Column3 "_s),
        u".Column3 {FONT-FAMILY: Courier New; FONT-SIZE: 11pt; FONT-WEIGHT: bold; FONT-STYLE: italic; "
        "TEXT-DECORATION: underline line-through;  TEXT-ALIGN: right; COLOR: #102030; BACKGROUND: #FFFBF0;}"_s);
    // The header cell of column 3 (caption PR) takes the title background and the column's
    // alignment. Its 18-point font maps to HTML size 5, and only the two set flags (bold and
    // underline) become tags.
    EXPECT_TRUE(
        html.contains(R"(<th bgcolor="#00FF7F" align="right"><font face="Arial" color="#ABCDEF" size="5">)"
                      "<u><b>PR</b></u></font></th>"));

    // The title font's points on the seven HTML sizes.
    const std::pair<int, int> sizes[] = { { 8, 1 }, { 9, 2 }, { 10, 2 }, { 11, 3 }, { 12, 3 }, { 13, 4 },
        { 17, 4 }, { 18, 5 }, { 23, 5 }, { 24, 6 }, { 35, 6 }, { 36, 7 }, { -12, 3 }, { 0, 1 } };
    // The pairs pin both sides of each step in the point-to-size mapping. For example, 17 points
    // must give size 4 and 18 must give 5. They also pin two inputs outside the normal range: -12
    // must give 3 and 0 must give 1. Streaming `points` names the failing entry.
    for (const auto& [points, size] : sizes) {
        style.titleFont.pointSize = points;
        EXPECT_TRUE(
            TableToHtml(table, style).contains(QByteArray("size=\"" + QByteArray::number(size) + "\">")))
            << points;
    }
}

// Checks that awkward text survives a round trip through the XML export, and that column captions
// become valid, unique attribute names.
TEST(DatabaseExport, XmlReadsBackWithEveryValueAndValidNames)
{
    DirectoryTable table;
    // An empty path gives an in-memory table, so no fixture file is read or written.
    table.Open(QString()); // empty, in memory
    table.Append();
    // The title holds everything an attribute value must escape: both quote marks, the ampersand,
    // angle brackets, CR LF and a tab. It also holds one character outside the Basic Multilingual
    // Plane.
    table.SetField(0, DirectoryTable::Title, u"a \"b\" & <c>\r\nline \u0219 \U0001F600 \t|"_s);
    table.SetField(0, DirectoryTable::PageRank, u"7"_s);
    table.SetField(0, DirectoryTable::RequiresRegistration, u"True"_s);
    ExportStyle style = DefaultExportStyle();
    // A caption starting with a digit and containing a blank is expected back as "_1st_column".
    style.columns[1].caption = u"1st column"_s;
    style.columns[4].caption = QString(); // a catalogue without the key
    style.columns[5].caption = QString();
    style.columns[6].caption = u"Type"_s; // the same caption as column 5 gives
    // Columns 5 and 6 now share the caption "Type". The second occurrence is expected as "Type_2",
    // so duplicate names are numbered starting from 2.
    style.columns[5].caption = u"Type"_s;

    const QByteArray xml = TableToXml(table, style);
    // QXmlStreamReader has to honour this declared windows-1252 encoding for the parse below to
    // succeed.
    EXPECT_TRUE(xml.startsWith(R"(<?xml version="1.0" encoding="windows-1252" standalone="no"?>)"));
    QXmlStreamReader reader(xml);
    QStringList fieldNames;
    QXmlStreamAttributes row;
    // Collects the ATTRNAME of every FIELD element and keeps the attributes of the last ROW. The
    // table has one record, so that is its only row.
    while (!reader.atEnd()) {
        if (!reader.readNext() || !reader.isStartElement())
            continue;
        if (reader.name() == u"FIELD")
            fieldNames << reader.attributes().value(u"ATTRNAME"_s).toString();
        if (reader.name() == u"ROW")
            row = reader.attributes();
    }
    // A parse error here would mean some value or name was written unescaped or invalid.
    ASSERT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    EXPECT_EQ(fieldNames,
        QStringList(
            { u"TITLE"_s, u"_1st_column"_s, u"Submit_Form"_s, u"PR"_s, u"_"_s, u"Type"_s, u"Type_2"_s }));
    // There is one attribute per column even when the value is empty, as the Submit_Form check
    // shows.
    ASSERT_EQ(row.size(), 7);
    // Compared with what the table stores rather than with the literal. This checks only the
    // escaping round trip, not how SetField stores the text.
    EXPECT_EQ(row.value(u"TITLE"_s), table.AsText(0, DirectoryTable::Title));
    EXPECT_EQ(row.value(u"PR"_s), u"7"_s);
    // Type_2 is column 6, which holds the registration flag set to "True" above.
    EXPECT_EQ(row.value(u"Type_2"_s), u"True"_s);
    // The submit form was never set, so its attribute is present but empty.
    EXPECT_EQ(row.value(u"Submit_Form"_s), QString());
}

TEST(DatabaseExport, XmlHoldsOnlyWhatXmlAllowsAndNamesFitTheCodePage)
{
    DirectoryTable table;
    table.Open(QString());
    table.Append();
    // Control characters below U+0020 other than tab, LF and CR are not allowed in XML 1.0. They
    // must come back as U+FFFD.
    table.SetField(0, DirectoryTable::Title, u"A\u0001B\u001F"_s);
    // U+FFFE and U+FFFF are excluded from XML characters, so each must be replaced.
    table.SetField(0, DirectoryTable::Url, u"x\uFFFEy\uFFFF"_s);
    // A high surrogate with no low surrogate after it is not a valid character. It must become a
    // single U+FFFD.
    table.SetField(0, DirectoryTable::SubmitForm, QChar(0xD800) + u" lone"_s);
    ExportStyle style = DefaultExportStyle();
    // These captions contain letters outside windows-1252. The expected names drop the mark from
    // the first ("Limba"), and write one underscore per Cyrillic letter ("___").
    style.columns[4].caption = u"Limbă"_s; // a translated catalogue
    style.columns[5].caption = u"Тип"_s;

    // Written through the streamed save, as the window and vlm write it.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"DB.xml"_s);
    // The file written by ExportTable must equal the in-memory TableToXml result. That makes the
    // streamed path and the in-memory path produce the same bytes.
    ExportTable(table, ExportFormat::Xml, path, style);
    const QByteArray xml = ReadWholeFile(path);
    EXPECT_EQ(xml, TableToXml(table, style));
    QXmlStreamReader reader(xml);
    QStringList fieldNames;
    QXmlStreamAttributes row;
    while (!reader.atEnd()) {
        if (!reader.readNext() || !reader.isStartElement())
            continue;
        if (reader.name() == u"FIELD")
            fieldNames << reader.attributes().value(u"ATTRNAME"_s).toString();
        if (reader.name() == u"ROW")
            row = reader.attributes();
    }
    ASSERT_FALSE(reader.hasError()) << qPrintable(reader.errorString()) << "\n" << xml.constData();
    EXPECT_EQ(fieldNames.value(4), u"Limba"_s);
    EXPECT_EQ(fieldNames.value(5), u"___"_s);
    EXPECT_EQ(row.value(u"TITLE"_s), u"A\uFFFDB\uFFFD"_s);
    EXPECT_EQ(row.value(u"URL"_s), u"x\uFFFDy\uFFFD"_s);
    EXPECT_EQ(row.value(u"Submit_Form"_s), u"\uFFFD lone"_s);
    // Only the two question marks of the <?xml ... ?> declaration may appear. An unencodable
    // character written as '?' would raise this count.
    EXPECT_EQ(xml.count('?'), 2) << "only the declaration's: nothing is written as a question mark";
}

TEST(DatabaseExport, AFailedExportLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"DB.html"_s);
    // Known content in the target makes any partial overwrite by a failed export visible.
    AtomicSave(target, "earlier");
    const DirectoryTable table = SmallTable();

    ExportStyle broken = DefaultExportStyle();
    // Field index 42 matches no column, so both exports must throw. The check after the loop shows
    // the earlier file survives both failures.
    broken.columns[2].field = 42;
    for (ExportFormat format : { ExportFormat::Html, ExportFormat::Xml })
        EXPECT_THROW(ExportTable(table, format, target, broken), Error);
    EXPECT_EQ(ReadWholeFile(target), QByteArray("earlier"));

    // A folder that cannot be written into.
    AtomicSave(dir.filePath(u"file"_s), "x");
    EXPECT_THROW(
        ExportTable(table, ExportFormat::Csv, dir.filePath(u"file/DB.csv"_s), DefaultExportStyle()), Error);
    // Hidden files are listed too, so a leftover temporary file from the failed save would appear
    // here.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ u"DB.html"_s, u"file"_s }));

    // The chosen type decides, whatever the name ends in.
    ExportTable(table, ExportFormatOfType(1), target, DefaultExportStyle());
    EXPECT_EQ(ReadWholeFile(target), Golden(u"small.xml"_s));
}
