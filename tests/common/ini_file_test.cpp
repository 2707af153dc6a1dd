// Tests of the INI file service: reads, writes, locks, encodings.
#include <csignal>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "common/ini_file.h"
#include "common/printable_text.h"
#include "common/text_encoding.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// EncodeText's output starts with the encoding's mark, which is why the random-input test slices
// BomLength bytes off text it appends.
QByteArray Utf16(const QString& text)
{
    return EncodeText(text, TextEncoding::Utf16LE);
}

// Each test gets a fresh temporary folder. put() saves the given bytes there, so repeated calls
// with the default name replace test.ini and a loop can reuse one path.
class IniTest : public ::testing::Test
{
protected:
    QString file(const char* name = "test.ini") const { return m_dir.filePath(QLatin1String(name)); }
    QString put(const QByteArray& bytes, const char* name = "test.ini") const
    {
        const QString path = file(name);
        AtomicSave(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace

// Every case is read both through an IniFile object and through the one-shot IniReadString, so
// both must follow the same parsing rules.
TEST_F(IniTest, ReadRules)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString section, key, expected;
    };
    const QString def = u"<def>"_s;
    // Names match without case and without surrounding blanks. Values lose outer blanks, then one
    // pair of enclosing quotes, while a lone or unmatched quote stays. The first of repeated keys
    // or sections wins, ';' lines are comments, and CR, LF and CR LF all end lines. A line without
    // '=' or a header without ']' defines nothing.
    const Case cases[] = {
        { "plain", "[Sec]\r\nKey=Value\r\n", u"Sec"_s, u"Key"_s, u"Value"_s },
        { "names ignore case", "[sEC]\r\nkEY=v\r\n", u"SEC"_s, u"key"_s, u"v"_s },
        { "blanks around names", "  [ Sec ]  \r\n  Key  =v\r\n", u"Sec"_s, u"Key"_s, u"v"_s },
        { "blanks dropped", "[S]\r\nK=  \t spaced value \t \r\n", u"S"_s, u"K"_s, u"spaced value"_s },
        { "quotes keep inner blanks", "[S]\r\nK= \"  inner  \"  \r\n", u"S"_s, u"K"_s, u"  inner  "_s },
        { "one pair of quotes", "[S]\r\nK=\"\"x\"\"\r\n", u"S"_s, u"K"_s, u"\"x\""_s },
        { "unterminated quote", "[S]\r\nK=\"abc\r\n", u"S"_s, u"K"_s, u"\"abc"_s },
        { "lone quote", "[S]\r\nK=\"\r\n", u"S"_s, u"K"_s, u"\""_s },
        { "empty value", "[S]\r\nK=\r\n", u"S"_s, u"K"_s, QString() },
        { "value with equals", "[S]\r\nK=a=b\r\n", u"S"_s, u"K"_s, u"a=b"_s },
        { "missing key", "[S]\r\nK=1\r\n", u"S"_s, u"Other"_s, def },
        { "missing section", "[S]\r\nK=1\r\n", u"T"_s, u"K"_s, def },
        { "key of another section", "[S]\r\nA=1\r\n[T]\r\nK=2\r\n", u"S"_s, u"K"_s, def },
        { "first of repeated keys", "[S]\r\nK=1\r\nk=2\r\n", u"S"_s, u"K"_s, u"1"_s },
        { "first of repeated sections", "[S]\r\nK=1\r\n[s]\r\nK=2\r\n", u"S"_s, u"K"_s, u"1"_s },
        { "comment is no key", "[S]\r\n;K=1\r\n", u"S"_s, u";K"_s, def },
        { "LF line ends", "[S]\nA=1\nK=2\n", u"S"_s, u"K"_s, u"2"_s },
        { "lone CR line ends", "[S]\rA=1\rK=2", u"S"_s, u"K"_s, u"2"_s },
        { "line without equals", "[S]\r\nK\r\n", u"S"_s, u"K"_s, def },
        { "header without bracket", "[S\r\nK=1\r\n", u"S"_s, u"K"_s, def },
        { "key before any section", "K=1\r\n[S]\r\n", u"S"_s, u"K"_s, def },
        { "ANSI text", "[S]\r\nK=caf\xE9 \x80\r\n", u"S"_s, u"K"_s, u"caf\u00e9 \u20ac"_s },
        { "UTF-16LE", Utf16(u"[\u0218]\r\nK= \u021bar\u0103 \r\n"_s), u"\u0218"_s, u"K"_s,
            u"\u021bar\u0103"_s },
        { "UTF-8 with mark", "\xEF\xBB\xBF[S]\r\nK=\xC8\x99\r\n", u"S"_s, u"K"_s, u"\u0219"_s },
    };
    // The ANSI case is read as Windows-1252, so 0x80 becomes the euro sign, while the UTF-16LE and
    // UTF-8 cases are recognised by their mark.
    for (const Case& c : cases) {
        const QString path = put(c.bytes);
        EXPECT_EQ(IniFile(path).ReadString(c.section, c.key, def), c.expected) << c.what;
        EXPECT_EQ(IniReadString(path, c.section, c.key, def), c.expected) << c.what;
    }
    // A missing file reads as the default and exists() is false, with no error thrown.
    EXPECT_EQ(IniReadString(file("missing.ini"), u"S"_s, u"K"_s, def), def);
    EXPECT_FALSE(IniFile(file("missing.ini")).exists());
}

TEST_F(IniTest, ValuesAreCutTo2047Characters)
{
    // The quoted value also gives 2047 'b' and no quote. An unterminated quote is kept (see
    // ReadRules), so a cut made before unquoting would have left a leading quote; the limit
    // therefore applies after the quotes are removed.
    const QString path
        = put("[S]\r\nK=" + QByteArray(3000, 'a') + "\r\nQ=\"" + QByteArray(3000, 'b') + "\"\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString(u"S"_s, u"K"_s), QString(2047, u'a'));
    EXPECT_EQ(ini.ReadString(u"S"_s, u"Q"_s), QString(2047, u'b'));
}

TEST_F(IniTest, IntegersAndBooleans)
{
    struct Case
    {
        const char* value;
        int integer; // read with default -7
        bool boolean; // read with default false
    };
    // Integers are decimal with an optional sign, or 0x/0X hex, after blanks and quotes go;
    // 0xFFFFFFFF wraps to -1 as 32 bits. Values outside int, trailing text or a bare "0x" give the
    // default. Booleans follow the integer: non-zero is true, 0 false, and unreadable text gives
    // the default.
    const Case cases[] = {
        { "5", 5, true },
        { "-12", -12, true },
        { "+3", 3, true },
        { "0", 0, false },
        { "2", 2, true },
        { "0x1", 1, true },
        { "0x1F", 31, true },
        { "0X1f", 31, true },
        { "0xFFFFFFFF", -1, true },
        { " 8 ", 8, true },
        { "\"7\"", 7, true },
        { "abc", -7, false },
        { "", -7, false },
        { "12abc", -7, false },
        { "0x", -7, false },
        { "0xG", -7, false },
        { "1.5", -7, false },
        { "99999999999", -7, false },
        { "2147483647", 2147483647, true },
        { "-2147483648", INT_MIN, true },
        { "-", -7, false },
    };
    for (const Case& c : cases) {
        const QString path = put("[S]\r\nK=" + QByteArray(c.value) + "\r\n");
        IniFile ini(path);
        EXPECT_EQ(ini.ReadInteger(u"S"_s, u"K"_s, -7), c.integer) << c.value;
        EXPECT_EQ(ini.ReadBool(u"S"_s, u"K"_s, false), c.boolean) << c.value;
    }
    const QString path = put("[S]\r\nK=abc\r\n");
    // With a default of true, "abc" still reads as true, which shows that an unreadable boolean
    // returns the default and not false.
    EXPECT_TRUE(IniReadBool(path, u"S"_s, u"K"_s, true));
    EXPECT_TRUE(IniReadBool(path, u"S"_s, u"Missing"_s, true));
    EXPECT_EQ(IniReadInteger(path, u"S"_s, u"Missing"_s, 42), 42);
}

TEST_F(IniTest, SectionListingAndExistence)
{
    const QString path = put("[S]\r\nB= 2 \r\n;c=3\r\na=\"1\"\r\nb=x\r\n\r\n[T]\r\n");
    IniFile ini(path);
    // ReadSection lists keys in file order with their own spelling. The commented ";c" is skipped,
    // and "b=x" is dropped because it repeats "B" ignoring case, so the first wins.
    EXPECT_EQ(ini.ReadSection(u"s"_s), QStringList({ u"B"_s, u"a"_s }));
    const QList<std::pair<QString, QString>> values { { u"B"_s, u"2"_s }, { u"a"_s, u"1"_s } };
    // Values come back trimmed and without their quotes: " 2 " gives 2 and "\"1\"" gives 1.
    EXPECT_EQ(ini.ReadSectionValues(u"S"_s), values);
    EXPECT_TRUE(ini.SectionExists(u"t"_s));
    EXPECT_FALSE(ini.SectionExists(u"U"_s));
    EXPECT_TRUE(ini.ValueExists(u"S"_s, u"A"_s));
    EXPECT_FALSE(ini.ValueExists(u"T"_s, u"A"_s));
    // An empty section exists but lists no keys.
    EXPECT_TRUE(ini.ReadSection(u"T"_s).isEmpty());
    EXPECT_TRUE(ini.exists());
}

TEST_F(IniTest, WriteRules)
{
    using Op = std::function<void(IniFile&)>;
    // A null before (written {}) means no file. A literal "" is not null and would create an empty
    // file, because the loop checks isNull, not isEmpty.
    struct Case
    {
        const char* what;
        QByteArray before; // empty: no file
        Op op;
        QByteArray after;
    };
    // A rewritten key keeps its place and spelling but loses the blanks around '='. A new key goes
    // after its section's last key, ahead of the blank line, and a new section goes at the end
    // after a missing final line end is added. Each line break inside a value becomes one blank.
    const Case cases[] = {
        { "new file is ANSI", {}, [](IniFile& f) { f.WriteString(u"S"_s, u"K"_s, u"caf\u00e9"_s); },
            "[S]\r\nK=caf\xE9\r\n" },
        { "rewritten key keeps its place and spelling", "[S]\r\nAb = 1\r\nB=2\r\n",
            [](IniFile& f) { f.WriteString(u"s"_s, u"aB"_s, u"9"_s); }, "[S]\r\nAb=9\r\nB=2\r\n" },
        { "new key at the end of its section", "[S]\r\nA=1\r\n\r\n[T]\r\nX=1\r\n",
            [](IniFile& f) { f.WriteString(u"S"_s, u"B"_s, u"2"_s); },
            "[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\nX=1\r\n" },
        { "new section at the end of the file", "[S]\r\nA=1",
            [](IniFile& f) { f.WriteString(u"T"_s, u"X"_s, u"1"_s); }, "[S]\r\nA=1\r\n[T]\r\nX=1\r\n" },
        { "other lines stay as they are", "; note\r\n[S] ; c\r\n  junk line\r\n;A=0\r\nA = 1\r\n",
            [](IniFile& f) { f.WriteString(u"S"_s, u"B"_s, u"2"_s); },
            "; note\r\n[S] ; c\r\n  junk line\r\n;A=0\r\nA = 1\r\nB=2\r\n" },
        { "line breaks never reach the file", {},
            [](IniFile& f) { f.WriteString(u"S"_s, u"K"_s, u"a\nb\r\nc\rd"_s); }, "[S]\r\nK=a b c d\r\n" },
        { "untouched lines keep their bytes and line ends", "\xEF\xBB\xBF[S]\nA=\xFF\xC3(\rB=1\n",
            [](IniFile& f) {
                // New lines take the file's first kind of line end, LF here, though the A line
                // ends with a lone CR; the mark and the undecodable bytes of untouched lines are
                // written back as they were.
                f.WriteString(u"S"_s, u"B"_s, u"2"_s);
                f.WriteString(u"S"_s, u"C"_s, u"3"_s);
            },
            "\xEF\xBB\xBF[S]\nA=\xFF\xC3(\rB=2\nC=3\n" },
        { "a move to UTF-16LE keeps the line ends", "[S]\nA=\xE9\rB=1",
            [](IniFile& f) { f.WriteString(u"S"_s, u"C"_s, u"\u0219"_s); },
            Utf16(u"[S]\nA=\u00e9\rB=1\nC=\u0219\n"_s) },
        { "integers and booleans", {},
            [](IniFile& f) {
                // Integers are written in decimal, and booleans as 1 and 0.
                f.WriteInteger(u"S"_s, u"I"_s, -5);
                f.WriteBool(u"S"_s, u"T"_s, true);
                f.WriteBool(u"S"_s, u"F"_s, false);
            },
            "[S]\r\nI=-5\r\nT=1\r\nF=0\r\n" },
        { "delete key", "[S]\r\nA=1\r\nB=2\r\n", [](IniFile& f) { f.DeleteKey(u"S"_s, u"a"_s); },
            "[S]\r\nB=2\r\n" },
        { "delete removes repeated lines of the key", "[S]\r\nA=1\r\na=2\r\nB=3\r\n",
            [](IniFile& f) { f.DeleteKey(u"S"_s, u"A"_s); }, "[S]\r\nB=3\r\n" },
        { "delete once the section is indexed", "[S]\r\nA=1\r\na=2\r\nB=3\r\n",
            [](IniFile& f) {
                // The two reads mean the delete and writes run, as the case name says, on an
                // indexed section. Both A lines go, and "b" finds "B" ignoring case and rewrites
                // it in place as B=5.
                f.ReadString(u"S"_s, u"B"_s);
                f.ReadString(u"S"_s, u"B"_s);
                f.DeleteKey(u"S"_s, u"A"_s);
                f.WriteString(u"S"_s, u"C"_s, u"4"_s);
                f.WriteString(u"S"_s, u"b"_s, u"5"_s);
            },
            "[S]\r\nB=5\r\nC=4\r\n" },
        { "erase section", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n[s]\r\nC=3\r\n",
            [](IniFile& f) { f.EraseSection(u"S"_s); }, "[T]\r\nB=2\r\n" },
        { "write after erase appends", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n",
            [](IniFile& f) {
                // The erased section comes back as a new block at the end, not where it stood.
                f.EraseSection(u"S"_s);
                f.WriteString(u"S"_s, u"A"_s, u"3"_s);
            },
            "[T]\r\nB=2\r\n[S]\r\nA=3\r\n" },
        { "ANSI file keeps Windows-1252", "[S]\r\nA=\xE9\r\n",
            [](IniFile& f) { f.WriteString(u"S"_s, u"B"_s, u"\u20ac\u2122"_s); },
            "[S]\r\nA=\xE9\r\nB=\x80\x99\r\n" },
        { "text outside ANSI moves the file to UTF-16LE", "[S]\r\nA=\xE9\r\n",
            [](IniFile& f) { f.WriteString(u"S"_s, u"B"_s, u"\u0219"_s); },
            Utf16(u"[S]\r\nA=\u00e9\r\nB=\u0219\r\n"_s) },
        { "UTF-16LE file stays UTF-16LE", Utf16(u"[S]\r\nA=\u0219\r\n"_s),
            [](IniFile& f) { f.WriteString(u"S"_s, u"A"_s, u"x"_s); }, Utf16(u"[S]\r\nA=x\r\n"_s) },
        { "UTF-8 file stays UTF-8", "\xEF\xBB\xBF[S]\r\nA=1\r\n",
            [](IniFile& f) { f.WriteString(u"S"_s, u"A"_s, u"\u00e9"_s); },
            "\xEF\xBB\xBF[S]\r\nA=\xC3\xA9\r\n" },
        { "delete of a missing key writes nothing", "[S]\nA=1",
            [](IniFile& f) {
                // Nothing matches, so the file is not rewritten at all: even its missing final
                // line end stays missing.
                f.DeleteKey(u"S"_s, u"B"_s);
                f.DeleteKey(u"T"_s, u"A"_s);
                f.EraseSection(u"T"_s);
            },
            "[S]\nA=1" },
    };
    // Each case runs twice from the same starting bytes. The first run saves on every call. The
    // second runs inside an IniBatch, which must leave the file untouched until commit and then
    // give the same bytes.
    for (const Case& c : cases) {
        const QString path = file();
        // Removed first, so a case without before starts with no file rather than the previous
        // case's result.
        QFile::remove(path);
        if (!c.before.isNull())
            AtomicSave(path, c.before);
        {
            // The scope destroys the object before the file is read, so the check sees the file
            // exactly as the single calls left it.
            IniFile single(path);
            c.op(single);
        }
        EXPECT_EQ(ReadWholeFile(path), c.after) << c.what;

        // The same writes in one batch give the same bytes.
        QFile::remove(path);
        if (!c.before.isNull())
            AtomicSave(path, c.before);
        IniFile batched(path);
        IniBatch batch(batched);
        c.op(batched);
        EXPECT_EQ(ReadWholeFile(path), c.before) << c.what << " (batch wrote early)";
        batch.commit();
        EXPECT_EQ(ReadWholeFile(path), c.after) << c.what << " (batch)";
    }
}

TEST_F(IniTest, WrittenValuesReadBack)
{
    const QString path = file();
    // Written and expected values: ';', '[' and '=' inside a value survive, and so does a
    // character outside the Basic Multilingual Plane. Outer blanks and quotes are lost on read
    // because writing does not escape them. A null value reads back empty, not as the default,
    // since the key exists.
    const std::pair<QString, QString> cases[] = {
        { u"plain"_s, u"plain"_s },
        { u"a;b[c]=d"_s, u"a;b[c]=d"_s },
        { u"\u0219\u021b\u0103\u00ee\u00e2"_s, u"\u0219\u021b\u0103\u00ee\u00e2"_s },
        { u"\U0001F600"_s, u"\U0001F600"_s },
        { u"  \"quoted\"  "_s, u"quoted"_s },
        { QString(), QString() },
    };
    for (const auto& [written, read] : cases) {
        IniWriteString(path, u"S"_s, u"K"_s, written);
        EXPECT_EQ(IniReadString(path, u"S"_s, u"K"_s, u"<def>"_s), read) << qPrintable(written);
    }
    // The third pair moved the file to UTF-16LE, and the later writes, which Windows-1252 could
    // hold, do not move it back.
    EXPECT_EQ(DetectBom(ReadWholeFile(path)), TextEncoding::Utf16LE);
}

TEST_F(IniTest, BatchSavesOnceAtTheOutermostEndAndAbortDrops)
{
    const QString path = put("[S]\r\nA=1\r\n");
    IniFile ini(path);
    // Batches nest: only the EndBatch matching the outermost BeginBatch saves, and it saves the
    // writes of both levels at once.
    ini.BeginBatch();
    ini.WriteString(u"S"_s, u"B"_s, u"2"_s);
    ini.BeginBatch();
    ini.WriteString(u"S"_s, u"C"_s, u"3"_s);
    ini.EndBatch();
    EXPECT_EQ(ReadWholeFile(path), QByteArray("[S]\r\nA=1\r\n"));
    EXPECT_EQ(ini.ReadString(u"S"_s, u"C"_s), u"3"_s); // the object sees its own writes
    ini.EndBatch();
    EXPECT_EQ(ReadWholeFile(path), QByteArray("[S]\r\nA=1\r\nB=2\r\nC=3\r\n"));

    {
        // Leaving this scope without commit() drops D from the file and from the object as well.
        IniBatch batch(ini);
        ini.WriteString(u"S"_s, u"D"_s, u"4"_s);
    } // no commit
    EXPECT_EQ(ReadWholeFile(path), QByteArray("[S]\r\nA=1\r\nB=2\r\nC=3\r\n"));
    EXPECT_FALSE(ini.ValueExists(u"S"_s, u"D"_s));
}

TEST_F(IniTest, FailedWriteKeepsTheEarlierFileAndNamesThePath)
{
    // A folder where the file should be: no user, root included, can replace it.
    const QString blocked = file("blocked.ini");
    // The folder gets a child entry, so it is not empty.
    ASSERT_TRUE(QDir().mkpath(blocked + u"/inside"_s));
    try {
        IniWriteString(blocked, u"S"_s, u"K"_s, u"V"_s);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(u"Unable to write to "_s + blocked)) << qPrintable(e.message());
    }
    // A file where the folder should be.
    const QString underFile = put("x", "plain") + u"/test.ini"_s;
    EXPECT_THROW(IniWriteString(underFile, u"S"_s, u"K"_s, u"V"_s), Error);

    // A write that fails half-way (the file-size limit stops root as well)
    // leaves the earlier file whole; the keys saved before stay.
    const QByteArray before = "[S]\r\nA=1\r\n";
    const QString path = put(before);
    IniFile ini(path);
    ini.WriteString(u"S"_s, u"B"_s, u"2"_s);
    const QByteArray saved = ReadWholeFile(path);
    // The file-size limit drops to 64 bytes for this process. SIGXFSZ is ignored first, so going
    // past the limit fails the write with an error instead of ending the process.
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString message;
    try {
        // The 500-character value pushes the file past 64 bytes, so the save fails part-way.
        ini.WriteString(u"S"_s, u"C"_s, QString(500, u'x'));
    } catch (const Error& e) {
        message = e.message();
    }
    // The limit and the signal handler are restored before any check, so the checks and later
    // tests run without them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, u"Unable to write to "_s + path);
    EXPECT_EQ(ReadWholeFile(path), saved);
    // Hidden is included so that a dot-named temporary file would be counted. The two expected
    // files are test.ini and plain; blocked.ini is a folder and QDir::Files leaves it out.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "temporary file left";
    // The object shows the file again, so a later write does not carry the lost one.
    EXPECT_FALSE(ini.ValueExists(u"S"_s, u"C"_s));
    // D is saved next to A and B without C, which confirms the object reread the file after the
    // failure.
    ini.WriteString(u"S"_s, u"D"_s, u"4"_s);
    EXPECT_EQ(ReadWholeFile(path), QByteArray("[S]\r\nA=1\r\nB=2\r\nD=4\r\n"));

    // Read-only folder, where permissions bind (not for root).
    QDir sub(m_dir.filePath(u"ro"_s));
    ASSERT_TRUE(sub.mkpath(u"."_s));
    const QString roFile = sub.filePath(u"p.ini"_s);
    AtomicSave(roFile, before);
    // The owner may list and enter the folder but not create entries in it.
    QFile::setPermissions(sub.path(), QFile::ReadOwner | QFile::ExeOwner);
    // The probe tells whether permissions bind for this user; as root the open succeeds and the
    // checks are skipped.
    if (!QFile(sub.filePath(u"probe"_s)).open(QIODevice::WriteOnly)) {
        EXPECT_THROW(IniWriteString(roFile, u"S"_s, u"A"_s, u"2"_s), Error);
        EXPECT_EQ(ReadWholeFile(roFile), before);
    }
    // Write permission comes back so QTemporaryDir can remove the folder.
    QFile::setPermissions(sub.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(IniTest, BadInputGivesDefaultsAndLaterWritesKeepEveryByte)
{
    const auto random = [](int size) {
        QByteArray bytes;
        // The fixed seed makes the bytes the same in every run, so a failing case can be repeated.
        QRandomGenerator rng(42);
        for (int i = 0; i < size; ++i)
            bytes.append(char(rng.bounded(256)));
        bytes[0] = 'x'; // no accidental mark
        return bytes;
    };
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // Explicit lengths keep the embedded NUL bytes, which a plain literal would stop at. The
    // odd-length UTF-16 literal is split after "=\0" so that the '1' is not taken into an octal
    // escape.
    const Case cases[] = {
        { "binary garbage", random(4096) },
        { "100 KB of random bytes", random(100 * 1024) },
        { "NUL bytes", QByteArray("[S]\r\nK=a\0b\r\n\0\0\0\r\n[\0]\r\n", 22) },
        { "lone CRs", "[S]\rA=1\r\rB=2\r" },
        { "lone LFs, no final end", "[S]\nA=1\n\nB=2" },
        { "mixed line ends", "[S]\nA=1\r\nB=2\rC=3\n\r\n" },
        { "line of 1 MB", "[S]\r\nK=" + QByteArray(1 << 20, 'x') + "\r\nL=1\r\n" },
        { "unterminated quote", "[S]\r\nK=\"abc\r\n" },
        { "invalid UTF-8", "\xEF\xBB\xBF[S]\n\xC3\x28=\xFF\xFE\xA0\n\xE2\x82\n" },
        { "odd-length UTF-16",
            QByteArray("\xFF\xFE[\0S\0]\0\n\0K\0=\0"
                       "1\0z",
                17) },
        { "UTF-16 with a lone surrogate", QByteArray("\xFF\xFE[\0S\0]\0\r\0K\0=\0\x00\xD8\r\0", 18) },
        { "header without bracket", "[S\r\nK=1\r\n[T\r\n" },
        { "only a mark", "\xFF\xFE" },
        { "empty", "" },
    };
    for (const Case& c : cases) {
        const QString path = put(c.bytes);
        {
            // Every call on the object must leave the earlier bytes intact; the object is
            // destroyed before the comparison.
            IniFile ini(path);
            EXPECT_EQ(ini.ReadString(u"Nope"_s, u"K"_s, u"d"_s), u"d"_s) << c.what;
            EXPECT_EQ(ini.ReadInteger(u"S"_s, u"Nope"_s, 3), 3) << c.what;
            ini.ReadString(u"S"_s, u"K"_s); // must not crash
            ini.ReadSectionValues(u"S"_s);
            // Only this write may change the file, by adding [New] at its end.
            ini.WriteString(u"New"_s, u"K"_s, u"V"_s);
        }
        // The file as it was, then the new section in the file's encoding,
        // with the file's first kind of line end (CR LF when it has none).
        const TextEncoding encoding = DetectBom(c.bytes);
        const bool utf16 = encoding == TextEncoding::Utf16LE;
        QByteArray body = c.bytes;
        QByteArray trailer;
        // In an odd-length UTF-16 file the last byte cannot be decoded, so it is held aside and
        // expected after the appended text.
        if (utf16 && (body.size() % 2)) {
            trailer = body.right(1);
            body.chop(1);
        }
        const QString text = DecodeText(body);
        // firstEnd is the index of the first CR or LF in the decoded text. A CR followed by LF
        // counts as CR LF, and text without any line end gets CR LF. Example: "[S]\nA=1\n\nB=2"
        // gives LF, and since it does not end in a line end, one LF goes before [New].
        qsizetype firstEnd = 0;
        while (firstEnd < text.size() && text[firstEnd] != u'\r' && text[firstEnd] != u'\n')
            ++firstEnd;
        QString end = u"\r\n"_s;
        if (firstEnd < text.size())
            end = text.mid(firstEnd, 2) == u"\r\n" ? u"\r\n"_s : text.mid(firstEnd, 1);
        QString added = u"[New]"_s + end + u"K=V"_s + end;
        if (!text.isEmpty() && !text.endsWith(u'\r') && !text.endsWith(u'\n'))
            added.prepend(end);
        // The appended text is encoded without a mark because the file keeps its own; an empty
        // file gets the whole encoding, with the mark included when the encoding has one.
        QByteArray expected = body + EncodeText(added, encoding).sliced(BomLength(encoding));
        if (body.isEmpty())
            expected = EncodeText(added, encoding);
        expected += trailer;
        EXPECT_EQ(ReadWholeFile(path), expected) << c.what;
    }
    // The 1 MB line does not stop the reader: L, on the next line, is still found.
    EXPECT_EQ(IniReadString(put(cases[6].bytes), u"S"_s, u"L"_s), u"1"_s);
}

namespace {

// Runs `body` while `path` (mode 0200: write but no read) cannot be read.
// Root reads everything, so as root the body runs under another user id,
// which then owns the file and may write in its folder.
void WithoutReadPermission(const QString& path, const std::function<void()>& body)
{
    QFile::setPermissions(path, QFile::WriteOwner);
    if (geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    const QString folder = QFileInfo(path).absolutePath();
    // The file is handed to kNobody, and the folder gets every read, write and execute flag of
    // Qt's permission set so that user can create files beside it. A failing ASSERT returns from
    // this function, and the body is then skipped.
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
    ASSERT_EQ(seteuid(kNobody), 0);
    body();
    // Root is taken back so the caller can read the file and the folder can be removed.
    ASSERT_EQ(seteuid(0), 0);
}

QByteArray ReadAsRoot(const QString& path)
{
    QFile f(path);
    // The marker differs from any content a test expects, so an unreadable file fails the
    // comparison rather than matching an empty read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST_F(IniTest, AFileThatCannotBeReadIsNeverReplaced)
{
    test::TempDataFolder data; // the failed reads are logged there
    const QByteArray before = "[S]\r\nA=1\r\nB=2\r\n";

    const QString noRead = put(before, "noread.ini");
    // Inside, readError is set and reads give defaults. Both the object's write and the one-shot
    // write must throw instead of saving over the file.
    WithoutReadPermission(noRead, [&] {
        IniFile ini(noRead);
        EXPECT_FALSE(ini.readError().isEmpty());
        EXPECT_EQ(ini.ReadString(u"S"_s, u"A"_s, u"d"_s), u"d"_s);
        try {
            ini.WriteString(u"S"_s, u"C"_s, u"3"_s);
            ADD_FAILURE() << "the write went ahead";
        } catch (const Error& e) {
            EXPECT_TRUE(
                e.message().startsWith(u"Unable to write to "_s + noRead + u": the file cannot be read"_s))
                << qPrintable(e.message());
        }
        EXPECT_THROW(IniWriteString(noRead, u"S"_s, u"C"_s, u"3"_s), Error);
    });
    // After the body, as root or as the owner, the file must still hold the same bytes.
    EXPECT_EQ(ReadAsRoot(noRead), before);

    struct Case
    {
        const char* what;
        QString path;
        QString reason;
    };
    const QString folder = file("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString huge = put(before, "huge.ini");
    {
        // One byte over IniFile::kMaxFileSize is enough to be refused, and the reason quoted names
        // 4 MB.
        QFile f(huge);
        ASSERT_TRUE(f.resize(IniFile::kMaxFileSize + 1)); // sparse: costs no disk
    }
    const Case cases[] = {
        { "a folder", folder, u"it is a folder"_s },
        { "larger than the limit", huge, u"it is larger than 4 MB"_s },
    };
    // The write error must quote readError() in full, and the path's type, size and modification
    // time must be unchanged after the refused write.
    for (const Case& c : cases) {
        const QFileInfo old(c.path);
        IniFile ini(c.path);
        EXPECT_TRUE(ini.readError().startsWith(c.reason)) << c.what << ": " << qPrintable(ini.readError());
        EXPECT_EQ(ini.ReadString(u"S"_s, u"A"_s, u"d"_s), u"d"_s) << c.what;
        EXPECT_FALSE(ini.ValueExists(u"S"_s, u"A"_s)) << c.what;
        try {
            ini.WriteString(u"S"_s, u"C"_s, u"3"_s);
            ADD_FAILURE() << c.what << ": the write went ahead";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(),
                u"Unable to write to "_s + c.path + u": the file cannot be read ("_s + ini.readError()
                    + u"), so it was left as it is"_s)
                << c.what;
        }
        const QFileInfo now(c.path);
        EXPECT_EQ(now.isDir(), old.isDir()) << c.what;
        EXPECT_EQ(now.size(), old.size()) << c.what;
        EXPECT_EQ(now.lastModified(), old.lastModified()) << c.what;
        // CheckReadable throws for the same unreadable path.
        EXPECT_THROW(ini.CheckReadable(), Error) << c.what;
    }
    // The programs' reads log the failure once per object.
    const QString log = QString::fromUtf8(ReadWholeFile(data.file(u"velmora.log"_s)));
    EXPECT_TRUE(log.contains(u"Unable to read "_s + folder + u": it is a folder"_s)) << qPrintable(log);
    EXPECT_EQ(log.count(u"Unable to read "_s + huge), 1) << qPrintable(log);
}

TEST_F(IniTest, KeysThatCouldNotBeReadBackAreRefused)
{
    const QByteArray before = "[S]\r\nA=1\r\n";
    const QString path = put(before);
    // Each key, once written, could not be read back as the same key. A leading '[' even after
    // blanks reads as a header, '=' splits key from value, a leading ';' makes a comment, and any
    // line break splits the line.
    const QString keys[]
        = { u"[Evil]"_s, u"  [x"_s, u"a=b"_s, u"=a"_s, u";c"_s, u"K\r\nL"_s, u"K\nL"_s, u"K\rL"_s };
    for (const QString& key : keys) {
        // A fresh object per key, so one refusal leaves no state behind for the next.
        IniFile ini(path);
        try {
            ini.WriteString(u"S"_s, key, u"x"_s);
            ADD_FAILURE() << "accepted " << qPrintable(key);
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(u"the key \""_s + PrintableText(key) + u"\" cannot be stored"_s))
                << qPrintable(e.message());
        }
        EXPECT_EQ(ReadWholeFile(path), before) << qPrintable(key);
    }
    // Nor may a section name break its line: it would never be found again.
    for (const QString& section : { u"a\nb"_s, u"a\r\nb"_s }) {
        IniFile ini(path);
        EXPECT_THROW(ini.WriteString(section, u"K"_s, u"x"_s), Error) << qPrintable(section);
        EXPECT_EQ(ReadWholeFile(path), before) << qPrintable(section);
    }
    // Characters that are harmless inside a key stay allowed.
    IniWriteString(path, u"S"_s, u"a[b];c"_s, u"1"_s);
    EXPECT_EQ(IniReadString(path, u"S"_s, u"A[B];C"_s), u"1"_s);
}

TEST_F(IniTest, AKeyThatIsNotWellFormedUtf16IsFoundByEveryLookup)
{
    // Lone surrogates in a UTF-16 file (the fuzzer's find): the first lookup
    // scans, later ones use the index; both must agree with the listing.
    const char16_t raw[] = { 0x00D9, 0xD9D9, 0xD9D9, 0xD90D, 0x0300, u'x', 0xD801, 0xDC00 };
    // fromUtf16 keeps the raw code units, lone surrogates included.
    const QString key = QString::fromUtf16(raw, std::size(raw));
    const QString text = u"[S]\r\n"_s + key + u"=v\r\n"_s;
    const QString path = put(EncodeText(text, TextEncoding::Utf16LE));
    IniFile ini(path);
    // The listing must return the key with its units unchanged; ASSERT stops here if they did not
    // survive.
    ASSERT_EQ(ini.ReadSectionValues(u"S"_s).value(0).first, key);
    // Each spelling is asked twice: through IniReadString, which reads the file afresh, and
    // through ini, which has already listed the section.
    for (const QString& asked : { key, key.toCaseFolded(), key.toUpper() }) {
        EXPECT_EQ(IniReadString(path, u"S"_s, asked), u"v"_s);
        EXPECT_EQ(ini.ReadString(u"S"_s, asked), u"v"_s);
    }
}

TEST_F(IniTest, AWriterWaitsForTheLockAndGivesUpWithAClearError)
{
    const QByteArray before = "[S]\r\nA=1\r\n";
    const QString path = put(before);
    // A short timeout makes the blocked write give up quickly. The old value is restored
    // afterwards because the setting is shared by later tests.
    const int oldTimeout = FileLock::Timeout();
    FileLock::SetTimeout(300);
    QLockFile other(FileLock::LockPath(path));
    // tryLock(0) takes the lock at once or fails, so the writer below meets a lock held by another
    // owner.
    ASSERT_TRUE(other.tryLock(0));
    try {
        IniWriteString(path, u"S"_s, u"B"_s, u"2"_s);
        ADD_FAILURE() << "wrote past the lock";
    } catch (const Error& e) {
        // The message names the lock path, which is the file path with ".lock" appended.
        EXPECT_EQ(e.message(),
            u"Unable to write to "_s + path + u": the file is in use by another program (lock file "_s + path
                + u".lock)"_s);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    other.unlock();
    FileLock::SetTimeout(oldTimeout);
    IniWriteString(path, u"S"_s, u"B"_s, u"2"_s);
    EXPECT_EQ(ReadWholeFile(path), QByteArray("[S]\r\nA=1\r\nB=2\r\n"));
    // After a successful write the writer's own lock file is gone.
    EXPECT_FALSE(QFileInfo::exists(FileLock::LockPath(path))) << "lock file left behind";
}

TEST_F(IniTest, ALockFileLeftEmptyByAKilledWriterIsTakenOver)
{
    // A writer killed between creating its lock file (or QLockFile's
    // ".rmlock" while breaking a stale one) and writing its id into it.
    enum Left { EmptyLock, DeadLockAndEmptyRmLock, EmptyLockStillHeld };
    const struct
    {
        const char* what;
        Left left;
        bool writes;
        const char* file;
    } cases[] = {
        { "an empty lock file", EmptyLock, true, "a.ini" },
        { "a dead writer's lock and an empty .rmlock", DeadLockAndEmptyRmLock, true, "b.ini" },
        { "an empty lock file someone holds", EmptyLockStillHeld, false, "c.ini" },
    };
    const int oldTimeout = FileLock::Timeout();
    // In the held case the writer waits out this whole timeout before failing.
    FileLock::SetTimeout(2000);
    for (const auto& c : cases) {
        const QString path = put("[S]\r\nA=1\r\n", c.file);
        const QString lock = FileLock::LockPath(path);
        QString empty = lock;
        if (c.left == DeadLockAndEmptyRmLock) {
            // The child takes the lock and leaves through _exit, which skips QLockFile's
            // destructor. The lock file stays behind for a process that no longer exists, and the
            // empty file made below is then ".rmlock".
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                QLockFile taken(lock);
                _exit(taken.tryLock(0) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
            empty = lock + u".rmlock"_s;
        }
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
        // The empty file is dated five seconds back.
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        const bool held = c.left == EmptyLockStillHeld;
        // An exclusive flock on the open file marks the empty lock as held by a live owner; in the
        // other cases the file is closed and nobody holds it.
        if (held)
            ASSERT_EQ(flock(file.handle(), LOCK_EX | LOCK_NB), 0) << c.what;
        else
            file.close();
        bool wrote = true;
        try {
            IniWriteString(path, u"S"_s, u"B"_s, u"2"_s);
        } catch (const Error&) {
            wrote = false;
        }
        EXPECT_EQ(wrote, c.writes) << c.what;
        // A refused write leaves B unset, which reads as an empty string.
        EXPECT_EQ(IniReadString(path, u"S"_s, u"B"_s), c.writes ? u"2"_s : QString()) << c.what;
        // After a takeover the lock file is removed, but the held one stays.
        EXPECT_EQ(QFileInfo::exists(lock), held) << c.what;
    }
    FileLock::SetTimeout(oldTimeout);
}

TEST_F(IniTest, TwoWritersLoseNothing)
{
    // Two writers read, change and rewrite the same file with different keys,
    // one of them through an object opened long before its writes.
    const QString path = file();
    constexpr int kWrites = 200;
    // early is opened before the file exists, so each of its writes must start from the file as it
    // is then, not as it was when opened.
    IniFile early(path);
    // This thread writes B0..B199 one-shot while the main thread writes A0..A199 through early.
    // The lock must serialise each read, change and save.
    std::thread other([&] {
        for (int i = 0; i < kWrites; ++i)
            IniWriteString(path, u"S"_s, u"B%1"_s.arg(i), u"1"_s);
    });
    for (int i = 0; i < kWrites; ++i)
        early.WriteString(u"S"_s, u"A%1"_s.arg(i), u"1"_s);
    other.join();
    // 400 keys means no save overwrote another's keys.
    EXPECT_EQ(IniFile(path).ReadSection(u"S"_s).size(), 2 * kWrites);
    // A write replays onto the file as it now is, and the object shows that.
    early.WriteString(u"S"_s, u"Last"_s, u"1"_s);
    // early now lists the other thread's keys as well, plus Last: 401 in all.
    EXPECT_EQ(early.ReadSection(u"S"_s).size(), 2 * kWrites + 1);
}
