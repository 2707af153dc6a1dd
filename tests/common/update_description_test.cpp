// Tests of the update description, the version and count rules, and its download.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/endpoints.h"
#include "common/error.h"
#include "common/update_description.h"
#include "common/update_download.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Builds a root "update" element whose children are major, minor, release and arvent_db_count,
// with the count defaulting to "10". The values are pasted in unescaped, so a case value must not
// contain markup.
UpdateDescription Describe(
    const char* major, const char* minor, const char* release, const char* count = "10")
{
    return UpdateDescription::parse(QByteArray("<update><major>") + major + "</major><minor>" + minor
        + "</minor><release>" + release + "</release><arvent_db_count>" + count
        + "</arvent_db_count></update>");
}

} // namespace

TEST(UpdateDescription, ChildrenByExactNameTheLastWinning)
{
    // Only direct children of the root are read, matched by exact name, so MAJOR is ignored. The
    // root's own name is not checked. The last <major> wins, with " 5 " trimmed to "5", and
    // entities and CDATA are decoded.
    const UpdateDescription d = UpdateDescription::parse(R"(<?xml version="1.0"?>
<anything>
  <major>4</major><MAJOR>9</MAJOR>
  <major> 5 </major>
  <nested><minor>7</minor></nested>
  <minor>5</minor>
  <url>http://x.example/setup.exe?a=1&amp;b=2</url>
  <file><![CDATA[setup.exe]]></file>
</anything>)");
    EXPECT_EQ(d.value(update::Major), u"5"_s);
    EXPECT_EQ(d.value(update::Minor), u"5"_s); // the nested one is not a child of the root
    EXPECT_EQ(d.value(update::Url), u"http://x.example/setup.exe?a=1&b=2"_s);
    EXPECT_EQ(d.value(update::File), u"setup.exe"_s);
    EXPECT_FALSE(d.has(update::Release));
    // A key that is absent reports has() false, and asking for its value throws Error.
    EXPECT_THROW(d.value(update::Release), Error);

    // An empty text, text that is not XML, mismatched tags, two roots and an undefined entity are
    // all rejected.
    for (const char* bad :
        { "", "not xml at all", "<a><major>5</a>", "<a></a><b></b>", "<a>&undefined;</a>" })
        EXPECT_THROW(UpdateDescription::parse(bad), Error) << bad;
}

TEST(UpdateDescription, VersionRuleWithConcatenatedNumbers)
{
    const struct
    {
        const char* major;
        const char* minor;
        const char* release;
        bool newer;
    } cases[] = {
        { "5", "5", "0", false },
        { "5", "5", "1", true },
        { "5", "10", "0", true }, // 5100 against 550
        { "5", "4", "9", false },
        { "4", "99", "9", true }, // 4999: the concatenation, not the version order
        { "0", "0", "550", false },
        { "99999999999999999999", "0", "0", true },
    };
    // Major, minor and release are joined as digit strings and compared as numbers, with the
    // installed "5.5.0" read as 550. For example, 5, 10, 0 gives 5100, which is newer, and 0, 0,
    // 550 gives 550, which is equal and so not newer. A 20-digit major still compares without
    // error.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramUpdateAvailable(u"5.5.0"_s, Describe(c.major, c.minor, c.release)), c.newer)
            << c.major << "." << c.minor << "." << c.release;

    // A part that is not plain decimal digits throws: letters, empty, a sign, an exponent or a hex
    // prefix.
    for (const char* bad : { "5a", "", "-1", "1e3", "0x5" })
        EXPECT_THROW(ProgramUpdateAvailable(u"5.5.0"_s, Describe("5", bad, "0")), Error) << bad;
    // A description with only a major, lacking minor and release, throws.
    EXPECT_THROW(
        ProgramUpdateAvailable(u"5.5.0"_s, UpdateDescription::parse("<u><major>5</major></u>")), Error);
}

TEST(UpdateDescription, DatabaseCounts)
{
    const struct
    {
        const char* count;
        int local;
        bool newer;
    } cases[] = {
        { "10", 10, false }, { "11", 10, true }, { "9", 10, false }, { "0011", 10, true }, { "-3", 0, false },
        { "18446744073709551616", 2147483647, true }, // 20 digits
    };
    // The remote count must be greater than the local one. "0011" reads as 11, so it beats 10.
    // "-3" against 0 is not newer and does not throw. A 20-digit count, beyond 64 bits, still
    // beats 2147483647.
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseUpdateAvailable(c.local, Describe("5", "5", "0", c.count), update::ArventDbCount),
            c.newer)
            << c.count;
    EXPECT_THROW(DatabaseUpdateAvailable(1, Describe("5", "5", "0", "5a"), update::ArventDbCount), Error);
    // Asking for a count key the description lacks throws, just as a count with letters does.
    EXPECT_THROW(DatabaseUpdateAvailable(1, Describe("5", "5", "0"), update::BriselDbCount), Error);
}

TEST(UpdateDescription, DownloadUsesOnlyAFreshCompleteAnswer)
{
    test::TestServer server;
    // The handler reads body and status by reference, so each change below applies to the next
    // download.
    std::string body = "<u><major>5</major><minor>5</minor><release>1</release></u>";
    int status = 200;
    server.server().Get("/downloads/update.xml", [&](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "text/xml");
    });
    server.start();
    OverrideEndpoint(QLatin1String(endpoint::UpdateServer), server.url(QString()));
    QTemporaryDir downloads;

    // The download saves update.xml in the folder and returns the parsed description. Release 1
    // makes it newer than 5.5.0.
    EXPECT_TRUE(ProgramUpdateAvailable(u"5.5.0"_s, DownloadUpdateDescription(downloads.path())));
    EXPECT_TRUE(QFile::exists(downloads.filePath(u"update.xml"_s)));

    // The earlier copy lies in the folder, but a failed transfer is not taken for new.
    status = 404;
    // A 404 throws even though a saved copy from before is already in the folder.
    EXPECT_THROW(DownloadUpdateDescription(downloads.path()), Error);

    // A description far larger than any real one is abandoned.
    status = 200;
    // This makes a body of just over 3 MiB.
    body = "<u><url>" + std::string(3 * 1024 * 1024, 'x') + "</url></u>";
    try {
        DownloadUpdateDescription(downloads.path());
        ADD_FAILURE() << "a 3 MB description was read";
    } catch (const Error& e) {
        // The error names the limit, with the words "larger than".
        EXPECT_TRUE(e.message().contains(u"larger than"_s)) << qPrintable(e.message());
    }
    ClearEndpointOverrides();

    // The same limit for a file that is already on disk (100 MB, sparse).
    const QString huge = downloads.filePath(u"huge.xml"_s);
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize only sets the length without writing data, so the 100 MiB file is sparse.
    ASSERT_TRUE(file.resize(100LL * 1024 * 1024));
    file.close();
    // Reading from disk rejects the oversized file, and also throws for a file that is missing.
    EXPECT_THROW(UpdateDescription::read(huge), Error);
    EXPECT_THROW(UpdateDescription::read(downloads.filePath(u"missing.xml"_s)), Error);
}
