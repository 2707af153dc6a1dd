// Tests of the submission report.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/data_folder.h"
#include "submission/directory_table.h"
#include "submission/numbered_profile_keys.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "support/directory_csv.h"
#include "support/print_qstring.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

WebsiteReportValues SampleWebsite()
{
    // Every field is filled. The second description holds quotes and tags, so the golden file also
    // checks their escaping.
    WebsiteReportValues v;
    v.profile = u"Demo Site"_s;
    v.url = u"http://www.example.com/"_s;
    v.titles = { u"Example Widgets"_s, u"Widgets & Gadgets"_s };
    v.descriptions = { u"Hand-made widgets since 1999."_s, u"The \"best\" <b>widgets</b> in town."_s };
    v.keywords = u"widgets, gadgets"_s;
    v.owner = u"Ana Pop"_s;
    v.ownerPhone = u"+40 21 555 0101"_s;
    v.ownerMail = u"ana@example.com"_s;
    v.ownerLocation = u"Cluj"_s;
    v.thumbnail = u"http://www.example.com/thumb.png"_s;
    v.feedTitle = u"Example news"_s;
    v.feedUrl = u"http://www.example.com/rss.xml"_s;
    return v;
}

// The date and time are fixed so the output can match the golden file byte for byte; the labels
// default to the English website set.
ReportInput WebsiteInput(
    const WebsiteReportValues& values, ReportLabels labels = DefaultReportLabels(ReportKind::Website))
{
    ReportInput in;
    in.labels = std::move(labels);
    AddWebsiteReportRows(in, values);
    in.date = u"05/03/2026"_s;
    in.time = u"09:07:02"_s;
    return in;
}

// Lines between the directory table's "<tbody>" and "</tbody>".
QStringList DirectoryBody(const QStringList& lines)
{
    // The body starts right after the line that follows `</thead>`. The search for `</tbody>`
    // starts past it, so an earlier table's `</tbody>` is not used.
    const qsizetype head = lines.indexOf(u"\t\t\t</thead>"_s);
    EXPECT_GE(head, 0);
    EXPECT_EQ(lines.value(head + 1), u"\t\t\t<tbody>"_s);
    const qsizetype end = lines.indexOf(u"\t\t\t</tbody>"_s, head + 2);
    EXPECT_GT(end, head);
    return lines.mid(head + 2, end - head - 2);
}

// Label cells of the profile table, without tabs and tags.
QStringList ProfileLabels(const QStringList& lines)
{
    QStringList labels;
    const qsizetype start = lines.indexOf(u"\t\t\t<tbody>"_s);
    // Each profile row spans four lines: `<tr>`, the label cell, the value cell and `</tr>`. A
    // label line has five tabs and `<td>` (9 characters) before the text and `</td>` (5) after it,
    // so `\t\t\t\t\t<td>URL:</td>` (18 long) gives mid(9, 4) = `URL:`. The loop stops at the first
    // line that does not open a row.
    for (qsizetype i = start + 1; i + 3 < lines.size() && lines[i] == u"\t\t\t\t<tr>"_s; i += 4)
        labels << lines[i + 1].mid(9, lines[i + 1].size() - 14);
    return labels;
}

} // namespace

TEST(ReportGenerator, WebsiteReportMatchesGoldenFile)
{
    ReportInput in = WebsiteInput(SampleWebsite());
    // The last field tells whether the directory was submitted. Rows that were not submitted must
    // be left out of the golden output.
    in.directories = {
        { u"Alpha Links"_s, u"http://alpha.example/"_s, u"English"_s, u"4"_s, u"free"_s, true },
        { u"Beta Index"_s, u"http://beta.example/"_s, u"German"_s, QString(), u"paid"_s, false },
        { u"Gamma Web"_s, u"http://gamma.example/"_s, u"English"_s, u"6"_s, u"free"_s, true },
        { u"Delta Guide"_s, u"http://delta.example/"_s, u"French"_s, u"2"_s, u"free"_s, false },
        { u"Epsilon List"_s, u"http://epsilon.example/"_s, u"Romanian"_s, u"0"_s, u"paid"_s, true },
    };
    std::vector<std::pair<qsizetype, qsizetype>> progress;
    const QStringList lines = BuildReportLines(in, [&](qsizetype r, qsizetype last) {
        progress.push_back({ r, last });
    });

    QFile golden(QStringLiteral(VELMORA_FIXTURES "/report/website_report.html"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    const QStringList expectedLines = QString::fromUtf8(expected).split(u"\r\n"_s);
    // The file ends with CR LF, so the split leaves one empty entry.
    ASSERT_EQ(expectedLines.size(), lines.size() + 1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), expectedLines[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(JoinReport(lines).toUtf8(), expected);

    // The callback runs once for each input row, submitted or not, with the row index and the last
    // index (4).
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress.front(), std::make_pair(qsizetype(0), qsizetype(4)));
    EXPECT_EQ(progress.back(), std::make_pair(qsizetype(4), qsizetype(4)));
}

TEST(ReportGenerator, InsertedTextIsEscaped)
{
    // Escaping must still apply after 2000 characters.
    const QString longText = QString(2000, u'x') + u"<&>"_s;
    const struct
    {
        QString raw;
        QString shown;
    } cases[] = {
        { u"<script>alert(1)</script>"_s, u"&lt;script&gt;alert(1)&lt;/script&gt;"_s },
        { u"Say \"hi\" & 'bye'"_s, u"Say &quot;hi&quot; &amp; 'bye'"_s },
        { u"&amp; stays text"_s, u"&amp;amp; stays text"_s },
        { u"Ștefan Țară — Кириллица 東京"_s, u"Ștefan Țară — Кириллица 東京"_s },
        { longText, QString(2000, u'x') + u"&lt;&amp;&gt;"_s },
    };
    for (const auto& c : cases) {
        WebsiteReportValues v;
        v.profile = c.raw;
        v.titles = { c.raw };
        ReportInput in = WebsiteInput(v);
        // The text is also used as the Owner label, so labels are escaped like values.
        in.labels.insert(u"Owner"_s, c.raw);
        in.directories = { { c.raw, c.raw, c.raw, c.raw, c.raw, true } };
        const QStringList lines = BuildReportLines(in);
        const QString cell = u"<td>"_s + c.shown + u"</td>";
        EXPECT_TRUE(lines.contains(u"\t\t\t\t\t"_s + cell)) << c.raw.left(40).toStdString(); // profile value
        EXPECT_TRUE(lines.contains(u"\t\t\t\t\t<td>"_s + c.shown + u"</td>")); // owner label
        EXPECT_TRUE(
            lines.contains(u"\t\t\t\t\t<td align=\"center\">"_s + c.shown + u"</td>")); // directory cell
        // Once escaping changes the text, the raw form must appear nowhere in the joined report.
        if (c.raw != c.shown)
            EXPECT_FALSE(JoinReport(lines).contains(c.raw));
    }
}

TEST(ReportGenerator, NoSubmittedDirectoryLeavesHeaderAndEmptyBody)
{
    ReportInput in = WebsiteInput(SampleWebsite());
    // Rows not marked as submitted produce no body lines. The header's six columns still appear,
    // in the order No., Title, URL, Language, Type, Page Rank.
    in.directories = { { u"Alpha"_s, {}, {}, {}, {}, false }, { u"Beta"_s, {}, {}, {}, {}, false } };
    const QStringList lines = BuildReportLines(in);
    EXPECT_TRUE(DirectoryBody(lines).isEmpty());
    const qsizetype head = lines.indexOf(u"\t\t\t<thead>"_s);
    EXPECT_EQ(lines.mid(head, 9),
        (QStringList { u"\t\t\t<thead>"_s, u"\t\t\t\t<tr>"_s, u"\t\t\t\t\t<th scope=\"col\">No.:</th>"_s,
            u"\t\t\t\t\t<th scope=\"col\">Title:</th>"_s, u"\t\t\t\t\t<th scope=\"col\">URL:</th>"_s,
            u"\t\t\t\t\t<th scope=\"col\" align=\"center\">Language:</th>"_s,
            u"\t\t\t\t\t<th scope=\"col\">Type:</th>"_s, u"\t\t\t\t\t<th scope=\"col\">Page Rank:</th>"_s,
            u"\t\t\t\t</tr>"_s }));
    // And without any database rows at all.
    in.directories.clear();
    EXPECT_TRUE(DirectoryBody(BuildReportLines(in)).isEmpty());
}

TEST(ReportGenerator, DirectoriesNumberedInDatabaseOrderFromTheRecord)
{
    test::TempDataFolder folder;
    // Four database rows. Alpha is never recorded, so its row must be left out.
    folder.write(u"db/test.csv"_s,
        test::kDirectoryHeader
            + "Zeta|http://zeta.example/|http://zeta.example/add|3|English|free|0\r\n"
              "Alpha|http://alpha.example/|http://alpha.example/add||German|paid|1\r\n"
              "Mid \"Quoted\"|http://mid.example/|http://mid.example/add|7|English|free|0\r\n"
              "Omega|http://omega.example/|http://omega.example/add|1|French|free|0\r\n");
    folder.write(u"arvent/demo.vlm"_s, "[Owner]\r\nTitle-0=Demo\r\n");
    const QString profile = folder.file(u"arvent/demo.vlm"_s);
    // Recorded in another order than the database's, one title in other
    // letter case, one that the database no longer holds.
    MarkDirectorySubmitted(profile, u"Omega"_s);
    MarkDirectorySubmitted(profile, u"Gone Directory"_s);
    MarkDirectorySubmitted(profile, u"zeta"_s);
    MarkDirectorySubmitted(profile, u"Mid \"Quoted\""_s);

    DirectoryTable table;
    table.Open(folder.file(u"db/test.csv"_s));
    qsizetype lastSeen = -1;
    ReportInput in = WebsiteInput({});
    in.directories
        = ReportDirectoryRows(table, SubmittedSet::Load(profile), [&](qsizetype row, qsizetype last) {
              // The callback sees every database row in order, 0 to 3, Alpha included, with 3 as
              // the last index each time.
              EXPECT_EQ(row, lastSeen + 1);
              EXPECT_EQ(last, 3);
              lastSeen = row;
          });
    EXPECT_EQ(lastSeen, 3);
    const QStringList body = DirectoryBody(BuildReportLines(in));
    // Three rows matched: `zeta` finds `Zeta` despite its case, and `Gone Directory` is dropped
    // because the database holds no such title. Each row spans 8 lines: `<tr>`, six cells and
    // `</tr>`.
    ASSERT_EQ(body.size(), 3 * 8);
    // Numbering follows database order, not the order of recording. The cells after the URL are
    // centred and run language, type, then the page rank taken from the fourth CSV field.
    const QStringList expectedRows[] = {
        { u"<td>1</td>"_s, u"<td>Zeta</td>"_s, u"<td>http://zeta.example/</td>"_s,
            u"<td align=\"center\">English</td>"_s, u"<td align=\"center\">free</td>"_s,
            u"<td align=\"center\">3</td>"_s },
        { u"<td>2</td>"_s, u"<td>Mid &quot;Quoted&quot;</td>"_s, u"<td>http://mid.example/</td>"_s,
            u"<td align=\"center\">English</td>"_s, u"<td align=\"center\">free</td>"_s,
            u"<td align=\"center\">7</td>"_s },
        { u"<td>3</td>"_s, u"<td>Omega</td>"_s, u"<td>http://omega.example/</td>"_s,
            u"<td align=\"center\">French</td>"_s, u"<td align=\"center\">free</td>"_s,
            u"<td align=\"center\">1</td>"_s },
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(body[r * 8], u"\t\t\t\t<tr>"_s);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(body[r * 8 + 1 + c], u"\t\t\t\t\t"_s + expectedRows[r][c]);
        EXPECT_EQ(body[r * 8 + 7], u"\t\t\t\t</tr>"_s);
    }
}

TEST(ReportGenerator, MissingProfileFileGivesEmptyCellsForEveryListEntry)
{
    test::TempDataFolder folder;
    const QString file = folder.file(u"arvent/none.vlm"_s);
    // A missing file gives as many empty strings as were asked for, and an empty submitted set.
    EXPECT_EQ(ReadNumberedProfileValues(file, WebsiteTitleList(), 2), (QStringList { QString(), QString() }));
    EXPECT_EQ(SubmittedSet::Load(file).size(), 0);

    folder.write(u"arvent/some.vlm"_s, "[Owner]\r\nTitle-0=First\r\nTitle-2=Third\r\n");
    // A gap in the numbering (no `Title-1`) leaves an empty entry in its place, so later values
    // keep their positions.
    EXPECT_EQ(
        ReadNumberedProfileValues(folder.file(u"arvent/some.vlm"_s), { u"owner"_s, u"Title-"_s, {} }, 3),
        (QStringList { u"First"_s, QString(), u"Third"_s }));

    WebsiteReportValues v;
    v.titles = { QString(), QString() };
    v.descriptions = { QString() };
    // Empty values still get rows, and numbered labels count from 0. Two titles and one
    // description give 13 labels.
    const QStringList labels = ProfileLabels(BuildReportLines(WebsiteInput(v)));
    EXPECT_EQ(labels,
        (QStringList { u"Profile:"_s, u"URL:"_s, u"Title: 0:"_s, u"Title: 1:"_s, u"Description: 0:"_s,
            u"Keywords:"_s, u"Owner:"_s, u"Owner phone:"_s, u"Owner E-Mail:"_s, u"Owner location:"_s,
            u"Thumbnail Url:"_s, u"Rss Feed title:"_s, u"Rss Feed Url:"_s }));
}

TEST(ReportGenerator, FeedAndProductTablesUseTheirOwnLabelsAndHeadings)
{
    ReportInput feed;
    feed.labels = DefaultReportLabels(ReportKind::Feed);
    AddFeedReportRows(feed,
        { u"news"_s, u"http://x/rss"_s, u"My feed"_s, { u"a"_s, u"b"_s }, u"http://x/"_s, u"k"_s, u"Ann"_s,
            u"ann@x"_s });
    const QStringList feedLines = BuildReportLines(feed);
    EXPECT_EQ(ProfileLabels(feedLines),
        (QStringList { u"Profile:"_s, u"Feed URL:"_s, u"Title::"_s, u"Description: 0:"_s,
            u"Description: 1:"_s, u"Website URL:"_s, u"Keywords:"_s, u"Owner:"_s, u"Owner E-Mail:"_s }));
    EXPECT_TRUE(feedLines.contains(u"\t\t<p align=\"center\"><h1>Feed info</h1></p>"_s));
    EXPECT_TRUE(feedLines.contains(u"\t\t\t\t\t<th scope=\"col\">Directory URL:</th>"_s));

    ReportInput product;
    product.labels = DefaultReportLabels(ReportKind::Product);
    AddProductReportRows(product, { u"Tool"_s, u"http://x/pad.xml"_s, u"http://x/"_s, u"me@x"_s });
    const QStringList productLines = BuildReportLines(product);
    EXPECT_EQ(ProfileLabels(productLines),
        (QStringList { u"Profile:"_s, u"PAD URL:"_s, u"Backlink URL:"_s, u"Owner E-Mail:"_s }));
    EXPECT_TRUE(productLines.contains(u"\t\t<p align=\"center\"><h1>Product info</h1></p>"_s));
    EXPECT_TRUE(productLines.contains(u"\t\t<p align=\"center\"><h1>Submitted sites:</h1></p>"_s));
    EXPECT_TRUE(productLines.contains(u"\t\t\t\t\t<th scope=\"col\">Site URL:</th>"_s));

    // Which row ends carry the trailing tab.
    QStringList ends;
    for (const QString& line : feedLines)
        if (line.startsWith(u"\t\t\t\t</tr>"))
            ends << (line.endsWith(u'\t') ? u"T"_s : u"-"_s);
    EXPECT_EQ(ends.join(QString()), u"T----TT---"_s); // the last closes the header row
    ends.clear();
    for (const QString& line : productLines)
        if (line.startsWith(u"\t\t\t\t</tr>"))
            ends << (line.endsWith(u'\t') ? u"T"_s : u"-"_s);
    // For the product, only the first profile row carries the trailing tab.
    EXPECT_EQ(ends.join(QString()), u"T----"_s);
}

TEST(ReportGenerator, DateAndTimeUseTheLocaleSeparators)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 7, 2));
    const struct
    {
        QString locale;
        QString date;
    } cases[] = {
        { u"en_GB"_s, u"05/03/2026"_s },
        { u"de_DE"_s, u"05.03.2026"_s },
        { u"nl_NL"_s, u"05-03-2026"_s },
    };
    // Only the separator follows the locale; the order stays day, month, year with zero padding in
    // all three cases.
    for (const auto& c : cases)
        EXPECT_EQ(ReportDateText(when, c.locale), c.date) << c.locale.toStdString();
    EXPECT_EQ(ReportTimeText(when, u"en_GB"_s), u"09:07:02"_s);
    // Time is given on the 24-hour clock even for en_US.
    EXPECT_EQ(ReportTimeText(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 0)), u"en_US"_s), u"23:59:00"_s);
}

TEST(ReportGenerator, CatalogueLabelsAndMissingKeys)
{
    test::TempDataFolder folder;
    // No settings file: no catalogue, so the English labels.
    EXPECT_EQ(LoadReportLabels(ReportKind::Website).value(u"Owner"_s), u"Owner:"_s);

    // The process id in the language name gives each test process its own catalogue folder.
    const QString language = u"ReportTest%1"_s.arg(QCoreApplication::applicationPid());
    const QString dir = GetProgramFolder() + u"language/"_s + language;
    ASSERT_TRUE(QDir().mkpath(dir));
    struct Cleanup
    {
        QString dir;
        // The destructor removes the catalogue folder even when an ASSERT below leaves the test
        // early.
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup { dir };
    QFile catalogue(dir + u"/language.vlml"_s);
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("[SubmissionReport]\r\nOwnerPhone=Telefon:\r\nRTitle=Titlu:\r\n");
    catalogue.close();
    folder.write(u"options.ini"_s, "[Language]\r\nSelected=" + language.toUtf8() + "\r\n");

    const ReportLabels labels = LoadReportLabels(ReportKind::Website);
    EXPECT_EQ(labels.value(u"OwnerPhone"_s), u"Telefon:"_s);
    // A key missing from a selected catalogue gives an empty label, not the English one.
    EXPECT_EQ(labels.value(u"Owner"_s), QString());

    WebsiteReportValues v = SampleWebsite();
    v.titles = { u"One"_s };
    v.descriptions.clear();
    ReportInput in;
    AddWebsiteReportRows(in, v); // loads the labels itself
    const QStringList lines = BuildReportLines(in);
    const QStringList profileLabels = ProfileLabels(lines);
    // One title and no description leave 11 rows: Profile, URL, one title, Keywords, the owner
    // rows, Thumbnail and the two feed rows.
    ASSERT_EQ(profileLabels.size(), 11);
    // The title label comes from the catalogue's `RTitle` key and keeps the ` 0:` numbering.
    EXPECT_EQ(profileLabels[2], u"Titlu: 0:"_s);
    EXPECT_EQ(profileLabels[4], QString()); // owner row
    EXPECT_EQ(profileLabels[5], u"Telefon:"_s);
    EXPECT_TRUE(lines.contains(u"\t<title>Velmora 5 Master - </title>"_s));
}

// The copy on screen says everything the report says, in the same order; it
// differs only by whitespace between tags and a style the print medium skips.
TEST(ReportGenerator, ShownCopyIsTheReportWithAScreenOnlyStyle)
{
    ReportInput in = WebsiteInput(SampleWebsite());
    in.directories = {
        { u"Alpha  Links"_s, u"http://alpha.example/"_s, u"English"_s, u"4"_s, u"free"_s, true },
        { u"Gamma\tWeb"_s, u"http://gamma.example/"_s, u"English"_s, u"6"_s, u"free"_s, true },
    };
    const QStringList lines = BuildReportLines(in);
    QString shown = ShownReport(lines);

    // The screen-only rules must sit directly before `</style>`, end with `}` and have balanced
    // braces. Only then does cutting them out leave the rest of the style intact.
    const qsizetype media = shown.indexOf(u"@media screen{"_s);
    const qsizetype styleEnd = shown.indexOf(u"</style>"_s);
    ASSERT_GT(media, 0);
    ASSERT_GT(styleEnd, media);
    EXPECT_EQ(shown.at(styleEnd - 1), u'}');
    EXPECT_EQ(shown.mid(media, styleEnd - media).count(u'{'), shown.mid(media, styleEnd - media).count(u'}'));
    shown.remove(media, styleEnd - media);

    const auto squeezed = [](QString html) {
        // Line breaks with the indentation around them; no text holds one.
        static const QRegularExpression lineBreaks(u"\\s*\\n\\s*"_s);
        // Removes each run of whitespace that holds a line break, so indentation differences
        // between the two copies vanish.
        return html.remove(lineBreaks);
    };
    EXPECT_EQ(squeezed(shown).toStdString(), squeezed(JoinReport(lines)).toStdString());
    EXPECT_TRUE(shown.contains(u"<td>Alpha  Links</td><td>http://alpha.example/</td>"_s));
    // Double blanks and tabs inside cell text survive in the shown copy, since only whitespace
    // around line breaks may differ.
    EXPECT_TRUE(shown.contains(u"<td>Gamma\tWeb</td>"_s)) << "text inside a cell stays as it is";
}
