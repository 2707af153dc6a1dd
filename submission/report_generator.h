// The HTML submission report of a profile.
#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

class QDateTime;

namespace velmora {

class DirectoryTable;
class SubmittedSet;
struct FeedProfile;
struct WebsiteProfile;

// The texts of a report's catalogue section, by key. A key that is absent
// reads as an empty label.
using ReportLabels = QHash<QString, QString>;

// Which catalogue section and English defaults a report reads.
enum class ReportKind { Website, Feed, Product };

// Reads the kind's label section ("SubmissionReport", "Brisel_SubmissionReport",
// "Castrel_SubmissionReport") from the current catalogue; without a catalogue
// file the English defaults are returned.
ReportLabels LoadReportLabels(ReportKind kind);
// The English defaults alone (the labels used when no catalogue exists).
ReportLabels DefaultReportLabels(ReportKind kind);

// One row of the profile table: label cell, value cell, and whether the
// closing "</tr>" line carries a trailing tab.
struct ReportProfileRow
{
    QString label;
    QString value;
    bool tabAfterRowEnd = false;
};

// One row of the directory list, in database order, with its cells as the
// selection list shows them.
struct ReportDirectoryRow
{
    QString title;
    QString url;
    QString language;
    QString pageRank;
    QString type;
    bool submitted = false;
};

// Everything the report is made of. Texts are raw; the generator escapes them.
struct ReportInput
{
    ReportLabels labels;
    // Label keys of the two headings; they differ between the three programs.
    QString infoHeadingKey = QStringLiteral("WebsiteInfo");
    QString directoriesHeadingKey = QStringLiteral("SubmittedDirectories");
    std::vector<ReportProfileRow> profileRows;
    // Database rows in order; rows not flagged as submitted are left out.
    std::vector<ReportDirectoryRow> directories;
    QString date; // "dd/mm/yyyy" with the locale's separator
    QString time; // "hh:nn:ss" with the locale's separator
};

// Called with (row, last row) while the directory rows are scanned.
using ReportProgress = std::function<void(qsizetype row, qsizetype lastRow)>;

// The report document, one entry per line (no line ends).
QStringList BuildReportLines(const ReportInput& input, const ReportProgress& progress = {});
// The lines joined with CR LF, as the report file holds them; empty for no lines.
QString JoinReport(const QStringList& lines);

// The copy of the report the report window shows: the same document with a
// style for the screen only, under which the tables lay out as rows of fixed
// columns and rows out of sight are skipped, and without the indentation
// between tags. A 20,000-row table then shows in a moment; printing applies
// the print medium, so the printout and the PDF keep the report's own layout.
// Saving always writes JoinReport, never this.
QString ShownReport(const QStringList& lines);

// Ampersand, less-than, greater-than and double quote as character entities.
QString EscapeReportText(const QString& text);

// "dd/mm/yyyy" and "hh:nn:ss" with the date and time separators of
// QLocale::system() (or the given locale's name, for tests).
QString ReportDateText(const QDateTime& when, const QString& localeName = {});
QString ReportTimeText(const QDateTime& when, const QString& localeName = {});
// Sets input.date and input.time from the current moment.
void StampReportNow(ReportInput& input);

// The records of the table that the record (read once) holds, in table
// order; progress sees every row of the table.
std::vector<ReportDirectoryRow> ReportDirectoryRows(
    const DirectoryTable& table, const SubmittedSet& submitted, const ReportProgress& progress = {});

// Values of the three programs' profile tables. Titles and descriptions hold
// one entry per entry of the details window's list, each read from the
// profile file (empty when missing).
struct WebsiteReportValues
{
    QString profile;
    QString url;
    QStringList titles;
    QStringList descriptions;
    QString keywords;
    QString owner;
    QString ownerPhone;
    QString ownerMail;
    QString ownerLocation;
    QString thumbnail;
    QString feedTitle;
    QString feedUrl;
};

struct FeedReportValues
{
    QString feed;
    QString feedUrl;
    QString title; // "Title" of section "Feed" of the profile file
    QStringList descriptions;
    QString websiteUrl;
    QString keywords;
    QString author;
    QString authorMail;
};

struct ProductReportValues
{
    QString product;
    QString padUrl;
    QString linkBackUrl;
    QString contactMail;
};

// Set the heading keys and append the profile rows, labelled from
// input.labels; while those are empty, the kind's labels are loaded first.
void AddWebsiteReportRows(ReportInput& input, const WebsiteReportValues& values);
void AddFeedReportRows(ReportInput& input, const FeedReportValues& values);
void AddProductReportRows(ReportInput& input, const ProductReportValues& values);

// The website table of the profile `name` as the details window shows it:
// one title and description row per list entry, their texts read from keys
// "Title-" + i and "Description-" + i of section "Owner" of profileFile.
WebsiteReportValues WebsiteReportValuesOf(
    const QString& name, const WebsiteProfile& shown, const QString& profileFile);

// The feed table of the feed `name` as the details window shows it: one
// description row per entry of its list, the texts of the descriptions and
// the title read from section "Feed" of profileFile (empty when missing).
FeedReportValues FeedReportValuesOf(
    const QString& name, const FeedProfile& shown, const QString& profileFile);

} // namespace velmora
