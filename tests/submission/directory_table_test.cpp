// Tests of the directory table: loading, editing, flushing.
#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/error.h"
#include "submission/directory_table.h"
#include "support/directory_csv.h"

using namespace velmora;
using namespace Qt::Literals::StringLiterals;

namespace {

// The header comes from the shared support code, in the column order Row below follows.
const QByteArray& kHeader = test::kDirectoryHeader;

// The UTF-8 byte order mark. A file starting with it is read, and saved again, as UTF-8.
const QByteArray kBom = "\xEF\xBB\xBF";

// Builds one CR LF-terminated record in kHeader's column order. The defaults are rank 1, type free
// and registration 0, so Row("x") alone is a complete record.
QByteArray Row(const QByteArray& title, const QByteArray& rank = "1", const QByteArray& dirType = "free",
    const QByteArray& registration = "0")
{
    return title + "|http://u|http://u/add|" + rank + "|English|" + dirType + "|" + registration + "\r\n";
}

class DirectoryTableTest : public ::testing::Test
{
protected:
    QString Path(const QString& name = QStringLiteral("db.csv")) const { return m_dir.filePath(name); }
    // Truncates, so one name can be rewritten on every loop pass. The QFile closes when it goes
    // out of scope, so the bytes are on disk before the returned path is opened.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("db.csv")) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return Path(name);
    }
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        // A missing file reads as an empty array, so "never written" and "written empty" look the
        // same here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// One check on an opened table: row, field name as spelled in the case (lookup ignores case), and
// the expected AsText result.
struct Expect
{
    int row;
    const char* field;
    QString text;
};

// A whole input file, the record count it must load to, and the checks on its fields.
struct ReadCase
{
    const char* name;
    QByteArray file;
    int records;
    std::vector<Expect> expects;
};

TEST_F(DirectoryTableTest, ReadsEveryRuleOfTheFormat)
{
    const QString longTitle(350, u'x');
    // 16374 'y' characters plus the 8 of "|a|b|c|d" make 16382, the longest line accepted. The
    // title is still cut to 300 characters.
    const QByteArray longLine = QByteArray(16382 - 8, 'y') + "|a|b|c|d"; // exactly at the limit
    // "t" plus 119 "|i" gives exactly 120 items, the most a line may hold.
    QByteArray items120 = "t";
    for (int i = 1; i < 120; ++i)
        items120 += "|i";
    // Among the rules these cases fix: on load, a nonzero number reads as True. Any other
    // non-empty registration text, the word True included, reads as False. Ranks that are
    // non-numeric, empty or too large for an int read as empty, while blanks around a number are
    // trimmed. Without a mark, bytes are decoded as Windows-1252, with 0x81 kept as U+0081.
    const ReadCase cases[] = {
        { "another column order, names in any case, type letters ignored",
            "DIRTYPE|url|Title:$300|page_rank:%\r\npaid|http://a|Alpha|4\r\n", 1,
            { { 0, "TITLE", u"Alpha"_s }, { 0, "Url", u"http://a"_s }, { 0, "dirtype", u"paid"_s },
                { 0, "PAGE_RANK", u"4"_s }, { 0, "LANGUAGE", QString() } } },
        { "booleans",
            kHeader + Row("a", "1", "free", "True") + Row("b", "1", "free", "1") + Row("c", "1", "free", "-1")
                + Row("d", "1", "free", "") + Row("e", "1", "free", "0") + Row("f", "1", "free", "yes")
                + Row("g", "1", "free", "2"),
            7,
            { { 0, "REQUIRESREGISTRATION", u"False"_s }, { 1, "REQUIRESREGISTRATION", u"True"_s },
                { 2, "REQUIRESREGISTRATION", u"True"_s }, { 3, "REQUIRESREGISTRATION", QString() },
                { 4, "REQUIRESREGISTRATION", u"False"_s }, { 5, "REQUIRESREGISTRATION", u"False"_s },
                { 6, "REQUIRESREGISTRATION", u"True"_s } } },
        { "integers",
            kHeader + Row("a", "x") + Row("b", "") + Row("c", " 7 ") + Row("d", "-2")
                + Row("e", "9999999999"),
            5,
            { { 0, "PAGE_RANK", QString() }, { 1, "PAGE_RANK", QString() }, { 2, "PAGE_RANK", u"7"_s },
                { 3, "PAGE_RANK", u"-2"_s }, { 4, "PAGE_RANK", QString() } } },
        { "bar and quotes in titles",
            kHeader + Row("\"A|B\"") + Row("\"Say \"\"hi\"\"\"") + Row("x \"y\" z") + Row("\"\"")
                + Row("  \"pad\"  "),
            5,
            { { 0, "TITLE", u"A|B"_s }, { 0, "URL", u"http://u"_s }, { 1, "TITLE", u"Say \"hi\""_s },
                { 2, "TITLE", u"x \"y\" z"_s }, { 3, "TITLE", QString() }, { 4, "TITLE", u"pad"_s } } },
        { "blanks and tabs around items",
            kHeader + Row("  Alpha\t", "1", "  free  ") + Row("b", "1", "\tpaid\t"), 2,
            { { 0, "TITLE", u"Alpha"_s }, { 0, "DIRTYPE", u"free"_s }, { 1, "DIRTYPE", u"paid"_s } } },
        { "a record spanning two lines", kHeader + Row("\"Two\r\nlines\"") + Row("\"cr\ronly\""), 2,
            { { 0, "TITLE", u"Two\r\nlines"_s }, { 0, "DIRTYPE", u"free"_s },
                { 1, "TITLE", u"cr\ronly"_s } } },
        { "a 350-character title", kHeader + Row(longTitle.toLatin1()), 1,
            { { 0, "TITLE", longTitle.left(300) } } },
        { "LF, CR and CR LF line ends", "TITLE|URL\na|1\rb|2\r\nc|3", 3,
            { { 0, "URL", u"1"_s }, { 1, "TITLE", u"b"_s }, { 2, "URL", u"3"_s } } },
        { "empty lines skipped", "\r\n" + kHeader + "\r\n\r\n" + Row("a") + "\n\n\r" + Row("b") + "\r\n", 2,
            { { 0, "TITLE", u"a"_s }, { 1, "TITLE", u"b"_s } } },
        { "a short line leaves the rest empty", kHeader + "a|http://a\r\n", 1,
            { { 0, "URL", u"http://a"_s }, { 0, "DIRTYPE", QString() }, { 0, "PAGE_RANK", QString() },
                { 0, "REQUIRESREGISTRATION", QString() } } },
        { "UTF-8 with a mark", kBom + kHeader + Row("Ștefan Țară"), 1, { { 0, "TITLE", u"Ștefan Țară"_s } } },
        { "Windows-1252 without a mark", kHeader + Row("Caf\xE9 \x80 \x81"), 1,
            { { 0, "TITLE", u"Café € \u0081"_s } } },
        { "a line of 16382 characters and 120 items", kHeader + longLine + "\r\n" + items120 + "\r\n", 2,
            { { 0, "TITLE", QString(300, u'y') }, { 1, "TITLE", u"t"_s } } },
        { "NUL bytes are text", kHeader + Row(QByteArray("a\0b", 3)), 1,
            { { 0, "TITLE", QString(u"a\0b"_s) } } },
        { "invalid UTF-8 after a mark", kBom + kHeader + Row("a\xFF\xC3z"), 1,
            { { 0, "URL", u"http://u"_s } } },
        { "a lone quote at the end takes the rest", kHeader + Row("a") + "\"oops|x\r\nmore", 2,
            { { 1, "TITLE", u"\"oops|x\r\nmore"_s } } },
        { "header only", kHeader, 0, {} },
        { "empty file", "", 0, {} },
        { "only a mark", kBom, 0, {} },
    };
    // Every case gets a fresh table and file. SCOPED_TRACE names the case in any failure.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryTable table;
        table.Open(Write(c.file));
        EXPECT_TRUE(table.IsOpen());
        // Loading never marks the table changed, even when it read values differently from their
        // raw text, such as "-1" as True.
        EXPECT_FALSE(table.Changed());
        // ASSERT ends the case here, so the field checks below never read past the loaded rows.
        ASSERT_EQ(table.RecordCount(), c.records);
        for (const Expect& e : c.expects) {
            const QString field = QString::fromLatin1(e.field);
            EXPECT_EQ(table.AsText(e.row, field), e.text) << e.row << ' ' << e.field;
        }
    }
}

TEST_F(DirectoryTableTest, TypedAccessAndCurrentRow)
{
    DirectoryTable table;
    table.Open(Write(
        kHeader + Row("a", "7", "free", "-1") + Row("b", "", "paid", "") + Row("c", "x", "free", "True")));
    // Record converts every item of a row at once. Here rank "7" becomes 7 and registration "-1"
    // becomes true.
    const DirectoryRecord first = table.Record(0);
    EXPECT_EQ(first.title, u"a"_s);
    EXPECT_EQ(first.pageRank, 7);
    EXPECT_EQ(first.requiresRegistration, true);
    EXPECT_EQ(first.submitForm, u"http://u/add"_s);
    // Empty and non-numeric cells give nullopt rather than zero. Row 2's "True" reads as false,
    // following the load rule for non-numeric text.
    EXPECT_EQ(table.AsInteger(1, u"PAGE_RANK"), std::nullopt);
    EXPECT_EQ(table.AsBoolean(1, u"REQUIRESREGISTRATION"), std::nullopt);
    EXPECT_EQ(table.AsInteger(2, DirectoryTable::PageRank), std::nullopt);
    EXPECT_EQ(table.AsBoolean(2, DirectoryTable::RequiresRegistration), false);

    // The one-argument forms read the current row, which is 0 right after Open.
    EXPECT_EQ(table.AsText(u"title"), u"a"_s);
    table.SetCurrentRow(1);
    EXPECT_EQ(table.AsText(u"DirType"), u"paid"_s);
    // An unknown name, a current row past the last (3 of 3 rows) and an out-of-range row index all
    // throw.
    EXPECT_THROW(table.AsText(u"NOPE"), Error);
    EXPECT_THROW(table.SetCurrentRow(3), Error);
    EXPECT_THROW(table.AsText(5, DirectoryTable::Title), Error);
}

// A file that must be refused, and text its error message must contain: the offending name, the
// limit, or the line number.
struct BadCase
{
    const char* name;
    QByteArray file;
    const char* mustName;
};

TEST_F(DirectoryTableTest, UnreadableFilesAreRefusedWithAnErrorNamingTheFile)
{
    QByteArray items121 = "t", items200 = "t";
    for (int i = 1; i < 121; ++i)
        items121 += "|i";
    for (int i = 1; i < 200; ++i)
        items200 += "|i";
    const BadCase cases[] = {
        { "unknown field", "TITLE|URL|HOMEPAGE\r\na|b|c\r\n", "HOMEPAGE" },
        { "duplicate field", "TITLE|URL|title\r\n", "title" },
        { "empty name", "TITLE||URL\r\n", "unknown field" },
        { "16383 characters", kHeader + Row("a") + QByteArray(16383, 'z') + "\r\n", "line 3" },
        { "a 20 KB line", kHeader + QByteArray(20000, 'z'), "16382" },
        { "a 20 KB quoted record over many lines",
            kHeader + "\"" + QByteArray(2000, 'z').append("\r\n").repeated(10) + "\"", "16382" },
        { "121 items", kHeader + items121 + "\r\n", "120" },
        { "200 items", kHeader + Row("a") + Row("b") + items200, "line 4" },
        { "an endless header", QByteArray(17000, 'T'), "line 1" },
    };
    // Each refused file must produce an error naming the file with native separators, and must
    // leave the table closed and empty. Append must then throw.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.file);
        DirectoryTable table;
        try {
            table.Open(path);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.mustName))) << e.what();
        }
        EXPECT_FALSE(table.IsOpen());
        EXPECT_EQ(table.RecordCount(), 0);
        EXPECT_THROW(table.Append(), Error);
        // Closing a table that failed to open must not write, which the byte comparison below
        // checks.
        table.Close();
        EXPECT_EQ(Read(path), c.file) << "the refused file was touched";
    }
}

TEST_F(DirectoryTableTest, MissingAndEmptyFiles)
{
    DirectoryTable table;
    // A missing file opens as an empty table, and Close creates nothing when there are no records.
    table.Open(Path(u"missing.csv"_s));
    EXPECT_TRUE(table.IsOpen());
    EXPECT_EQ(table.RecordCount(), 0);
    table.Close();
    EXPECT_FALSE(QFile::exists(Path(u"missing.csv"_s))) << "nothing to write, nothing written";

    // An empty file, and a missing one once a record is added, get the definition order.
    for (const QString& path : { Write("", u"empty.csv"_s), Path(u"new.csv"_s) }) {
        table.Open(path);
        // DirectoryRecord's order (title, URL, rank, language, registration, submit form, type) is
        // the order the new header is written in. false is written as 0.
        table.AppendRecord({ u"T"_s, u"http://t"_s, 3, u"English"_s, false, u"http://t/add"_s, u"free"_s });
        table.Close();
        EXPECT_EQ(Read(path),
            "TITLE|URL|PAGE_RANK|LANGUAGE|REQUIRESREGISTRATION|SUBMIT_FORM|DIRTYPE\r\n"
            "T|http://t|3|English|0|http://t/add|free\r\n");
    }
}

TEST_F(DirectoryTableTest, SetFieldRewritesOnlyItsOwnItem)
{
    // Its blanks, quotes and "0" must come through the save untouched.
    const QByteArray untouched = "\"B|b\" |  u |s|1|English|paid|0\r\n";
    const QString path = Write(
        kHeader + "  Alpha  |\"http://a\"| s |  07 |English| free |1|extra\r\n" + untouched + "short|x\r\n");
    DirectoryTable table;
    table.Open(path);
    // Only the DIRTYPE item of row 0 is rewritten. The padded items, the quoted URL, "  07 " and
    // the ninth "extra" item keep their exact bytes.
    table.SetField(u"dirtype"_s, u"paid"_s);
    table.SetCurrentRow(2);
    // Row 2 has only two items, so it is padded with empty items just far enough to reach
    // REQUIRESREGISTRATION, where True is written as 1.
    table.SetField(u"REQUIRESREGISTRATION"_s, u"True"_s);
    EXPECT_TRUE(table.Changed());
    // Flush writes the file and clears Changed while the table stays open.
    table.Flush();
    EXPECT_FALSE(table.Changed());
    EXPECT_EQ(Read(path),
        kHeader + "  Alpha  |\"http://a\"| s |  07 |English|paid|1|extra\r\n" + untouched
            + "short|x|||||1\r\n");
}

// An item is quoted only when it holds a bar, a quote or a line break. Quotes inside it are
// doubled.
TEST_F(DirectoryTableTest, WrittenValuesAreQuotedOnlyWhenNeeded)
{
    const struct
    {
        QString value;
        QByteArray item;
    } cases[] = {
        { u"plain title"_s, "plain title" },
        { u"A|B"_s, "\"A|B\"" },
        { u"Say \"hi\""_s, "\"Say \"\"hi\"\"\"" },
        { u"two\r\nlines"_s, "\"two\r\nlines\"" },
        { u"\"quoted\""_s, "\"\"\"quoted\"\"\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // A fresh file on each pass, so one case cannot affect the next.
        const QString path = Write(kHeader + Row("old") + Row("next"));
        DirectoryTable table;
        table.Open(path);
        table.SetField(u"TITLE"_s, c.value);
        EXPECT_EQ(table.AsText(u"TITLE"), c.value);
        table.Close();
        // Only the first record changes. The following "next" record keeps its bytes.
        EXPECT_EQ(Read(path), kHeader + Row(c.item) + Row("next"));
        // Reopening proves the quoted item reads back as the same text and does not spill into the
        // items after it.
        table.Open(path);
        ASSERT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(table.AsText(0, DirectoryTable::Title), c.value);
        EXPECT_EQ(table.AsText(0, DirectoryTable::DirType), u"free"_s);
    }
}

TEST_F(DirectoryTableTest, ValuesAreCheckedAgainstTheirType)
{
    DirectoryTable table;
    table.Open(Write(kHeader + Row("a")));
    // " 8 " is accepted as 8, "true" is stored as "True", and a 400-character title is cut to 300.
    table.SetField(u"PAGE_RANK"_s, u" 8 "_s);
    table.SetField(u"REQUIRESREGISTRATION"_s, u"true"_s);
    table.SetField(u"TITLE"_s, QString(400, u'n'));
    // Values that fail their type throw and leave the earlier value, as the checks below show.
    EXPECT_THROW(table.SetField(u"PAGE_RANK"_s, u"high"_s), Error);
    EXPECT_THROW(table.SetField(u"REQUIRESREGISTRATION"_s, u"maybe"_s), Error);
    EXPECT_EQ(table.AsInteger(u"PAGE_RANK"), 8);
    EXPECT_EQ(table.AsText(u"REQUIRESREGISTRATION"), u"True"_s);
    EXPECT_EQ(table.AsText(u"TITLE").size(), 300);
    // nullopt writes an empty item, and false writes 0.
    table.SetInteger(u"PAGE_RANK", std::nullopt);
    table.SetBoolean(u"REQUIRESREGISTRATION", false);
    table.Close();
    EXPECT_EQ(Read(Path()), kHeader + QByteArray(300, 'n') + "|http://u|http://u/add||English|free|0\r\n");
}

TEST_F(DirectoryTableTest, ASaveNeverWritesWhatTheLimitsWouldRefuse)
{
    // A record near the limit takes no more text.
    const QByteArray nearLimit = "a|" + QByteArray(16300, 'u') + "|s|1|English|free|0\r\n";
    const QString path = Write(kHeader + nearLimit);
    DirectoryTable table;
    table.Open(path);
    // The refused edit leaves nothing changed.
    EXPECT_THROW(table.SetField(u"TITLE"_s, QString(200, u't')), Error);
    EXPECT_FALSE(table.Changed());
    table.SetField(u"TITLE"_s, QString(60, u't'));
    table.Close();
    table.Open(path);
    EXPECT_EQ(table.AsText(u"TITLE"), QString(60, u't'));

    // Type texts that leave no room for the missing names give way to plain names.
    const QString longHeader = Write("TITLE:" + QByteArray(16370, 'x') + "\r\nA\r\n", u"long.csv"_s);
    table.Open(longHeader);
    table.SetField(u"URL"_s, u"http://a"_s);
    table.Close();
    EXPECT_EQ(Read(longHeader),
        "TITLE|URL|PAGE_RANK|LANGUAGE|REQUIRESREGISTRATION|SUBMIT_FORM|DIRTYPE\r\nA|http://a\r\n");
}

TEST_F(DirectoryTableTest, AnOpenQuoteAtTheLimitNeverMakesASaveUnreadable)
{
    // A quote left open at the end of the file is closed on save once a record
    // follows it; the checks must count that quote as the loader will.
    const DirectoryRecord added { u"B"_s, u"http://b"_s, 1, u"English"_s, false, u"http://b"_s, u"free"_s };
    const QString quotedTitle = u"Fuzz | \"quoted\"\r\nline \u021A"_s; // 27 characters once quoted
    struct Edit
    {
        const char* what;
        int field; // -1: no edit
        QString value;
    };
    const Edit edits[] = {
        { "no edit", -1, {} },
        { "title that needs quotes", DirectoryTable::Title, quotedTitle },
        { "plain title", DirectoryTable::Title, QString(20, u't') },
        { "item after the open one", DirectoryTable::DirType, u"paid"_s },
    };
    // The line grows from 16365 to 16382 characters. Closing the quote and adding the record are
    // therefore tried both where they fit and where they would cross the limit.
    for (int length = 16365; length <= 16382; ++length) {
        QByteArray line = "Apple Podcasts|http://a\"b|x";
        // The base text is 27 characters. Padding with 'a' makes the whole line exactly `length`
        // characters.
        line += QByteArray(length - line.size(), 'a');
        for (const Edit& edit : edits) {
            const QString path = Write(kHeader + line);
            DirectoryTable table;
            table.Open(path);
            // A refused edit or append is allowed. Whatever the table did accept must still flush
            // to a file the loader opens.
            try {
                if (edit.field >= 0)
                    table.SetField(0, edit.field, edit.value);
                table.AppendRecord(added);
            } catch (const Error&) {
                // refused: the record would grow past the limit
            }
            table.Flush();
            // A separate table re-reads the file exactly as a later run would.
            DirectoryTable again;
            EXPECT_NO_THROW(again.Open(path)) << edit.what << ", line of " << length;
        }
    }
}

TEST_F(DirectoryTableTest, AQuoteLeftOpenAtTheEndSwallowsNothingOnSave)
{
    // The quote opens the item and never closes. On load it takes the rest of the file, CR LF
    // included, as one title.
    const QByteArray open = "\"oops|x\r\nmore";
    const DirectoryRecord added { u"B"_s, u"http://b"_s, 1, u"English"_s, false, u"http://b"_s, u"free"_s };

    // Unchanged and still last, the open line is written back as it was.
    QString path = Write(kHeader + Row("a") + open);
    DirectoryTable table;
    table.Open(path);
    // Only row 0 is edited and the open record is still last, so it is written back byte for byte
    // with no closing quote added.
    table.SetField(0, DirectoryTable::Title, u"A"_s);
    table.Close();
    EXPECT_EQ(Read(path), kHeader + Row("A") + open);

    // With a record after it, the quote is closed so the record stays its own.
    table.Open(path);
    // A record now follows the open one. The save must close the quote, or the new record would be
    // read as part of that title.
    table.AppendRecord(added);
    table.Close();
    table.Open(path);
    ASSERT_EQ(table.RecordCount(), 3);
    // The title comes back without its opening quote, since the save supplied the matching closing
    // one.
    EXPECT_EQ(table.AsText(1, DirectoryTable::Title), u"oops|x\r\nmore"_s);
    EXPECT_EQ(table.Record(2), added);

    // A field set beyond the open item lands outside its quote.
    path = Write(kHeader + "\"open");
    table.Open(path);
    // DIRTYPE lies beyond the only item. It must be written after a closing quote, so "open" stays
    // the title.
    table.SetField(0, DirectoryTable::DirType, u"paid"_s);
    table.Close();
    table.Open(path);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.AsText(0, DirectoryTable::Title), u"open"_s);
    EXPECT_EQ(table.AsText(0, DirectoryTable::DirType), u"paid"_s);
}

TEST_F(DirectoryTableTest, HeaderKeepsItsOrderAndGainsMissingFields)
{
    // Only three columns, in the file's own order, with a type text on Title.
    const QString path = Write("url|Title:$300|DIRTYPE\r\nhttp://a|A|free\r\n");
    DirectoryTable table;
    table.Open(path);
    // Names and type text are kept as written. Missing names follow in definition order.
    EXPECT_EQ(
        table.HeaderLine(), u"url|Title:$300|DIRTYPE|PAGE_RANK|LANGUAGE|REQUIRESREGISTRATION|SUBMIT_FORM"_s);
    // The new record's values are laid out in the file's column order, with true written as 1.
    table.AppendRecord({ u"B"_s, u"http://b"_s, 2, u"Romanian"_s, true, u"http://b/add"_s, u"paid"_s });
    table.Close();
    EXPECT_EQ(Read(path),
        "url|Title:$300|DIRTYPE|PAGE_RANK|LANGUAGE|REQUIRESREGISTRATION|SUBMIT_FORM\r\n"
        "http://a|A|free\r\n"
        "http://b|B|paid|2|Romanian|1|http://b/add\r\n");

    // Appending to the file straight away follows the file's order too.
    DirectoryTable::AppendToFile(
        path, { u"C"_s, u"http://c"_s, {}, u"English"_s, {}, u"http://c"_s, u"free"_s });
    EXPECT_TRUE(Read(path).endsWith(
        "http://b|B|paid|2|Romanian|1|http://b/add\r\nhttp://c|C|free||English||http://c\r\n"));
}

TEST_F(DirectoryTableTest, DeleteAppendAndTheChangedFlag)
{
    const QString path = Write(kHeader + Row("a") + Row("b") + Row("c"));
    DirectoryTable table;
    table.Open(path);
    table.SetCurrentRow(2);
    // Deleting the last row moves the current row back to the new last row.
    table.Delete();
    EXPECT_TRUE(table.Changed());
    EXPECT_EQ(table.CurrentRow(), 1);
    table.SetCurrentRow(0);
    // Deleting row 0 keeps the current index at 0, which now holds "b".
    table.Delete();
    EXPECT_EQ(table.AsText(u"TITLE"), u"b"_s);
    table.Flush();
    EXPECT_FALSE(table.Changed());
    EXPECT_EQ(Read(path), kHeader + Row("b"));

    // Append makes the new empty record current, so AsText reads its empty title.
    table.Append();
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.AsText(u"TITLE"), QString());
    table.Close(); // an empty appended row still keeps its place
    // The empty record is written as seven empty items, so it is still a record when read back.
    EXPECT_EQ(Read(path), kHeader + Row("b") + "||||||\r\n");
    table.Open(path);
    EXPECT_EQ(table.RecordCount(), 2);
    table.Delete();
    table.Delete();
    // Deleting from an empty table throws.
    EXPECT_THROW(table.Delete(), Error);
    table.Close();
    // With no records left, the save writes only the header.
    EXPECT_EQ(Read(path), kHeader);
}

TEST_F(DirectoryTableTest, EncodingOnSave)
{
    const struct
    {
        const char* name;
        QByteArray file;
        QString newTitle;
        QByteArray expected;
    } cases[] = {
        { "UTF-8 stays UTF-8 with its mark", kBom + kHeader + Row("Ștefan") + Row("a\xFFz"), u"Țară"_s,
            kBom + kHeader + Row("Țară") + Row("a\xFFz") },
        { "Windows-1252 that still fits stays", kHeader + Row("x") + Row("Caf\xE9"), u"Déjà vu"_s,
            kHeader + Row("D\xE9j\xE0 vu") + Row("Caf\xE9") },
        { "Windows-1252 that no longer fits becomes UTF-8", kHeader + Row("x") + Row("Caf\xE9 \x80"),
            u"Țară"_s, kBom + kHeader + Row("Țară") + Row("Café €") },
        { "UTF-16 stays UTF-16",
            EncodeText(QString(QString::fromLatin1(kHeader) + u"Ș|u\r\n"_s), TextEncoding::Utf16LE), u"Ț"_s,
            EncodeText(QString(QString::fromLatin1(kHeader) + u"Ț|u\r\n"_s), TextEncoding::Utf16LE) },
    };
    // UTF-8 is kept with its mark, and the raw invalid byte of an unedited row is kept too.
    // Windows-1252 is kept while the new text fits in it. Otherwise the file becomes UTF-8 with a
    // mark, and unedited rows are re-encoded. UTF-16 LE stays UTF-16 LE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.file);
        DirectoryTable table;
        table.Open(path);
        table.SetField(0, DirectoryTable::Title, c.newTitle);
        table.Close();
        EXPECT_EQ(Read(path), c.expected);
        table.Open(path);
        // Reopening must detect the encoding the save chose and read the new title back unchanged.
        EXPECT_EQ(table.AsText(0, DirectoryTable::Title), c.newTitle);
    }
}

TEST_F(DirectoryTableTest, AFailedSaveLeavesTheOldFileWholeAndTheTableChanged)
{
    const QByteArray original = kHeader + Row("a") + Row("b");
    const QString folder = m_dir.filePath(u"sub"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/db.csv"_s;
    Write(original, u"sub/db.csv"_s);

    // Flush must throw an Error naming the table's path, keep Changed set so the edits survive,
    // and leave the old bytes at `oldFile`.
    const auto expectFailure = [&](DirectoryTable& table, const QString& oldFile) {
        try {
            table.Flush();
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
        }
        EXPECT_TRUE(table.Changed());
        EXPECT_EQ(Read(oldFile), original);
    };

    { // The folder of the file has turned into a file.
        DirectoryTable table;
        table.Open(path);
        table.SetField(u"TITLE"_s, u"changed"_s);
        const QString moved = m_dir.filePath(u"moved"_s);
        // The folder is moved away and a file named "sub" put in its place, so the save cannot
        // create anything there. The old file now lives under `moved`.
        ASSERT_TRUE(QDir().rename(folder, moved));
        Write("squatter", u"sub"_s);
        expectFailure(table, moved + u"/db.csv"_s);
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir().rename(moved, folder));
        // With the folder restored, the kept edits go out on the next Flush.
        table.Flush(); // the changes were kept and go out now
        EXPECT_EQ(Read(path), kHeader + Row("changed") + Row("b"));
        // Restores the original bytes for the second block.
        Write(original, u"sub/db.csv"_s);
    }
    { // The disk takes no more than a few bytes: the write itself fails midway.
        DirectoryTable table;
        table.Open(path);
        table.SetField(u"TITLE"_s, u"changed"_s);
        rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending
        // the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 40;
        // Files may now grow to only 40 bytes, so writing the new file fails partway through.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        expectFailure(table, path);
        // The limit and the handler are restored before any further writes, so the rest of the run
        // is unaffected.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        // Only db.csv, still holding its original bytes, is left; no partial temporary file
        // remains.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { u"db.csv"_s })
            << "no temporary file left";
    }
}

TEST(ShippedDatabases, LoadInTheDistributedOrder)
{
    for (const char* name : { "Arvent.csv", "Brisel.csv", "Castrel.csv" }) {
        SCOPED_TRACE(name);
        DirectoryTable table;
        // The databases are read from the program folder's db subfolder.
        table.Open(GetProgramFolder() + u"db/"_s + QLatin1String(name));
        // Each shipped file has exactly the distributed column order and the Ansi encoding.
        EXPECT_EQ(table.HeaderLine(), DirectoryTable::DistributedOrder().join(u'|'));
        EXPECT_EQ(table.Encoding(), TextEncoding::Ansi);
        ASSERT_GT(table.RecordCount(), 50);
        // Titles must be unique within each file, checked as the rows are read.
        QSet<QString> titles;
        for (int row = 0; row < table.RecordCount(); ++row) {
            const DirectoryRecord r = table.Record(row);
            EXPECT_FALSE(r.title.isEmpty()) << row;
            EXPECT_FALSE(titles.contains(r.title)) << qPrintable(r.title);
            titles.insert(r.title);
            EXPECT_TRUE(r.url.startsWith(u"http")) << qPrintable(r.title);
            EXPECT_TRUE(r.submitForm.startsWith(u"http")) << qPrintable(r.title);
            // Every page rank must be present and between 0 and 10.
            EXPECT_TRUE(r.pageRank && *r.pageRank >= 0 && *r.pageRank <= 10) << qPrintable(r.title);
            EXPECT_TRUE(r.dirType == u"free" || r.dirType == u"paid") << qPrintable(r.title);
            EXPECT_TRUE(r.requiresRegistration.has_value()) << qPrintable(r.title);
            EXPECT_FALSE(r.language.isEmpty()) << qPrintable(r.title);
        }
    }
}

} // namespace
