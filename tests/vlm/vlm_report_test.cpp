// Tests of vlm report: the report of each program's profile, written from the data folder.
#include <gtest/gtest.h>

#include <QFile>

#include "common/data_folder.h"
#include "submission/feed_profile_store.h"
#include "submission/product_store.h"
#include "submission/profile_store.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "submission/website_profile_store.h"
#include "support/directory_csv.h"
#include "support/temp_data_folder.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Runs the vlm program in a child process with the given arguments and keeps only its exit code,
// which the tests compare against 0 for success and 1 or 2 for refusals.
int Vlm(const QStringList& args)
{
    return test::RunVlm(args).code;
}

} // namespace

TEST(VlmReport, WritesTheWindowsDocumentFromTheDataFolder)
{
    test::TempDataFolder folder; // the child process inherits XDG_DATA_HOME
    // Three rows in database column order (title, URL, submit form, page rank, language, type,
    // registration). The second title carries markup and the third leaves the page rank empty, so
    // both values must reach the report as the database holds them.
    folder.write(u"db/Arvent.csv"_s,
        test::kDirectoryHeader
            + "One|http://one.example/|http://one.example/add|2|English|free|0\r\n"
              "Two <b>|http://two.example/|http://two.example/add|5|German|paid|1\r\n"
              "Three|http://three.example/|http://three.example/add||English|free|0\r\n");
    WebsiteProfile profile;
    profile.authorName = u"Ana & Co"_s;
    profile.websiteUrl = u"http://site.example/"_s;
    profile.titles = { u"First"_s, u"Second"_s };
    profile.descriptions = { u"Only"_s };
    // The program's profile list names demo before its profile is written, so the profile exists
    // both in the list and on disk.
    folder.write(u"arvent/profiles.vlm"_s, "demo\r\n");
    SaveWebsiteProfile(u"demo"_s, profile);
    const QString profileFile = WebsiteProfileFile(u"demo"_s);
    // Three and Two are recorded as submitted and One is not, which gives the report rows of both
    // kinds.
    MarkDirectorySubmitted(profileFile, u"Three"_s);
    MarkDirectorySubmitted(profileFile, u"Two <b>"_s);

    const QString out = folder.file(u"report.html"_s);
    ASSERT_EQ(
        Vlm({ u"report"_s, u"--program"_s, u"arvent"_s, u"--profile"_s, u"demo"_s, u"--out"_s, out }), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends with a CRLF, so splitting on CRLF leaves one empty string last; taking it off
    // also asserts that the final line is terminated.
    QStringList got = QString::fromUtf8(file.readAll()).split(u"\r\n"_s);
    ASSERT_EQ(got.takeLast(), QString());

    // The expected lines are built in this process from the same profile and records. A report
    // written by the child process must match them line for line.
    ReportInput input;
    AddWebsiteReportRows(input, WebsiteReportValuesOf(u"demo"_s, LoadWebsiteProfile(u"demo"_s), profileFile));
    // Each entry lists title, URL, language, page rank, type and the submitted flag, which is not
    // the database's column order. The unsubmitted One carries only its title, and Three keeps its
    // empty page rank as an empty string.
    input.directories
        = { { u"One"_s }, { u"Two <b>"_s, u"http://two.example/"_s, u"German"_s, u"5"_s, u"paid"_s, true },
              { u"Three"_s, u"http://three.example/"_s, u"English"_s, QString(), u"free"_s, true } };
    const QStringList expected = BuildReportLines(input);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        // Only the heading line that holds the time of writing may differ between the two runs.
        if (expected[i].startsWith(u"\t\t<p><h5>"))
            continue; // the moment of writing
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    }
    // This check does not go through BuildReportLines: the ampersand in the author name must
    // appear in the file as an entity.
    EXPECT_TRUE(got.contains(u"\t\t\t\t\t<td>Ana &amp; Co</td>"_s));
}

TEST(VlmReport, ProductReportReadsTheProductFileAndTheSiteDatabase)
{
    test::TempDataFolder folder;
    // Two directories, neither recorded as submitted in the database itself; the product's record
    // below marks only one of them.
    folder.write(u"db/Castrel.csv"_s,
        test::kDirectoryHeader
            + "Soft One|http://one.example/|http://one.example/add|4|English|free|0\r\n"
              "Soft Two|http://two.example/|http://two.example/add|6|English|free|0\r\n");
    folder.write(u"products/list.vlm"_s, "Tool\r\n");
    // The three values are, in order, the owner e-mail, the PAD URL and the backlink URL, as the
    // rows below show.
    SaveProductProfile(
        u"Tool"_s, { u"me@tool.example"_s, u"http://tool.example/pad.xml"_s, u"http://tool.example/"_s });
    // The name is recorded in lower case, yet the report lists Soft Two with the database's
    // spelling. The match against the record therefore ignores letter case.
    MarkDirectorySubmitted(ProductStore().ProfileFile(u"Tool"_s), u"soft two"_s);

    const QString out = folder.file(u"report.html"_s);
    ASSERT_EQ(
        Vlm({ u"report"_s, u"--program"_s, u"castrel"_s, u"--profile"_s, u"Tool"_s, u"--out"_s, out }), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList got = QString::fromUtf8(file.readAll()).split(u"\r\n"_s);
    // Each label cell followed by its value cell; a fresh data folder chooses
    // no language, so the English labels stand.
    const QStringList rows[] = {
        { u"\t\t\t\t\t<td>Profile:</td>"_s, u"\t\t\t\t\t<td>Tool</td>"_s },
        { u"\t\t\t\t\t<td>PAD URL:</td>"_s, u"\t\t\t\t\t<td>http://tool.example/pad.xml</td>"_s },
        { u"\t\t\t\t\t<td>Backlink URL:</td>"_s, u"\t\t\t\t\t<td>http://tool.example/</td>"_s },
        { u"\t\t\t\t\t<td>Owner E-Mail:</td>"_s, u"\t\t\t\t\t<td>me@tool.example</td>"_s },
        { u"\t\t\t\t\t<td>1</td>"_s, u"\t\t\t\t\t<td>Soft Two</td>"_s },
    };
    // Each label must be present, and the line right after it must hold its value. indexOf gives
    // -1 when the label is missing, which the fatal check catches. value() gives an empty string
    // past the end, so a label on the last line fails the comparison instead of reading out of
    // range.
    for (const QStringList& row : rows) {
        const qsizetype at = got.indexOf(row[0]);
        ASSERT_GE(at, 0) << row[0].toStdString();
        EXPECT_EQ(got.value(at + 1), row[1]);
    }
    // Directories not submitted to are left out of the product report.
    EXPECT_FALSE(got.contains(u"\t\t\t\t\t<td>Soft One</td>"_s));
    EXPECT_TRUE(got.contains(u"\t\t\t\t\t<th scope=\"col\">Site URL:</th>"_s));
}

TEST(VlmReport, RefusesWhatItCannotReport)
{
    // The folder is fresh, so no profile exists. The cases expecting 2 show that argument errors
    // win over the missing profile, which otherwise gives 1.
    test::TempDataFolder folder;
    const QString out = folder.file(u"report.html"_s);
    const struct
    {
        QStringList args;
        int code;
    } cases[] = {
        { { u"--program"_s, u"arvent"_s, u"--profile"_s, u"missing"_s, u"--out"_s, out }, 1 },
        { { u"--program"_s, u"arvent"_s, u"--profile"_s, u"../../etc/passwd"_s, u"--out"_s, out }, 1 },
        { { u"--program"_s, u"arvent"_s, u"--profile"_s, u"demo"_s }, 2 },
        { { u"--program"_s, u"other"_s, u"--profile"_s, u"demo"_s, u"--out"_s, out }, 2 },
        // Only the lower-case key of a program that owns a database.
        { { u"--program"_s, u"Arvent"_s, u"--profile"_s, u"demo"_s, u"--out"_s, out }, 2 },
        { { u"--program"_s, u"velmora"_s, u"--profile"_s, u"demo"_s, u"--out"_s, out }, 2 },
        { { u"--program"_s, u"arvent"_s, u"--profile"_s }, 2 },
        { { u"--program"_s, u"castrel"_s, u"--profile"_s, u"missing"_s, u"--out"_s, out }, 1 },
        { { u"--program"_s, u"brisel"_s, u"--profile"_s, u"missing"_s, u"--out"_s, out }, 1 },
    };
    // Each case gets the "report" command prepended; a failure prints the case's arguments.
    for (const auto& c : cases)
        EXPECT_EQ(Vlm(QStringList { u"report"_s } + c.args), c.code) << c.args.join(u' ').toStdString();
    // No case, not even one that got as far as the profile lookup, may leave an output file
    // behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(VlmReport, FeedReportReadsTheFeedsFolderAndDatabase)
{
    test::TempDataFolder folder;
    folder.write(u"db/Brisel.csv"_s,
        test::kDirectoryHeader
            + "Feed One|http://f1.example/|http://f1.example/add|3|English|free|0\r\n"
              "Feed Two|http://f2.example/|http://f2.example/add|4|English|free|0\r\n");
    // A website database with one row sits beside the feed database. Marking its row submitted in
    // the feed's record shows whether the report reads the wrong database.
    folder.write(u"db/Arvent.csv"_s,
        test::kDirectoryHeader + "Web One|http://w1.example/|http://w1.example/add|1|English|free|0\r\n");
    FeedProfile feed;
    feed.url = u"http://tea.example/rss"_s;
    feed.descriptions = { u"Newest"_s, u"Oldest"_s };
    folder.write(u"feed/list.vlm"_s, "news\r\n");
    SaveFeedProfile(u"news"_s, feed);
    // Both directories are recorded in the feed profile's file: one from the feed database, one
    // from the website database.
    const QString file = FeedProfileStore().ProfileFile(u"news"_s);
    MarkDirectorySubmitted(file, u"Feed Two"_s);
    MarkDirectorySubmitted(file, u"Web One"_s);

    const QString out = folder.file(u"feed.html"_s);
    ASSERT_EQ(
        Vlm({ u"report"_s, u"--program"_s, u"brisel"_s, u"--profile"_s, u"news"_s, u"--out"_s, out }), 0);
    QFile report(out);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(u"\r\n"_s);
    // The second description appears under "Description: 1:", so descriptions are numbered from 0.
    for (const QString& line :
        { u"\t\t\t\t\t<td>Feed URL:</td>"_s, u"\t\t\t\t\t<td>http://tea.example/rss</td>"_s,
            u"\t\t\t\t\t<td>Description: 1:</td>"_s, u"\t\t\t\t\t<td>Oldest</td>"_s,
            u"\t\t\t\t\t<th scope=\"col\">Directory URL:</th>"_s, u"\t\t\t\t\t<td>Feed Two</td>"_s })
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // Only the feed database's rows are listed.
    EXPECT_FALSE(lines.contains(u"\t\t\t\t\t<td>Web One</td>"_s));
    EXPECT_FALSE(lines.contains(u"\t\t\t\t\t<td>Feed One</td>"_s));
}
