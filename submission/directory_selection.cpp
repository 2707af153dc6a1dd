// Directory selection rules: filters, quick selections and the language list.
#include "submission/directory_selection.h"

#include <algorithm>

#include <QSet>

#include "submission/directory_table.h"
#include "submission/submission_record.h"

namespace velmora {

// Language, page rank and registration are compared exactly, but only the filter's type is
// lower-cased, so a cell holding "Free" never matches. A registration cell that is neither "True"
// nor "False", an empty one included, never matches.
bool MatchesFilter(const FilterCells& cells, const SelectionFilter& filter)
{
    if (cells.language != filter.language)
        return false;
    if (cells.type != filter.type.toLower())
        return false;
    if (cells.pageRank != filter.pageRank)
        return false;
    if (cells.registration != QLatin1String("True") && cells.registration != QLatin1String("False"))
        return false;
    return cells.registration == filter.registration;
}

// These are the kinds whose result depends on the submission record.
bool SelectionReadsRecord(SelectionKind kind)
{
    return kind == SelectionKind::NotSubmitted || kind == SelectionKind::Submitted
        || kind == SelectionKind::NotSubmittedWith;
}

std::vector<char> ComputeSelection(const DirectoryTable& table, SelectionKind kind,
    const SubmittedSet& submitted, const SelectionFilter& filter)
{
    const int rows = table.RecordCount();
    // One char per row, set to 1 for checked; every row starts unchecked.
    std::vector<char> checked(size_t(rows), 0);
    if (kind == SelectionKind::None)
        return checked;
    if (kind == SelectionKind::All) {
        std::fill(checked.begin(), checked.end(), 1);
        return checked;
    }
    // With an empty record, no row counts as submitted and no title is looked up, so NotSubmitted
    // checks every row.
    const bool emptyRecord = submitted.size() == 0;
    auto isSubmitted = [&](int row) {
        return !emptyRecord && submitted.contains(table.AsText(row, DirectoryTable::Title));
    };
    auto matches = [&](int row) {
        FilterCells cells;
        // Language is tested first, so rows of another language skip reading the other three
        // cells; MatchesFilter then repeats the test.
        cells.language = table.AsText(row, DirectoryTable::Language);
        if (cells.language != filter.language)
            return false;
        cells.type = table.AsText(row, DirectoryTable::DirType);
        cells.pageRank = table.AsText(row, DirectoryTable::PageRank);
        cells.registration = table.AsText(row, DirectoryTable::RequiresRegistration);
        return MatchesFilter(cells, filter);
    };
    for (int row = 0; row < rows; ++row) {
        bool on = false;
        switch (kind) {
        case SelectionKind::NotSubmitted:
            on = !isSubmitted(row);
            break;
        case SelectionKind::Submitted:
            on = isSubmitted(row);
            break;
        case SelectionKind::NotSubmittedWith:
            on = matches(row) && !isSubmitted(row);
            break;
        case SelectionKind::AllWith:
            on = matches(row);
            break;
        // None and All returned earlier, so any other kind leaves every row unchecked.
        default:
            break;
        }
        checked[size_t(row)] = on ? 1 : 0;
    }
    return checked;
}

QStringList MergeLanguageItems(const QStringList& items, const QStringList& cells)
{
    QStringList result = items;
    QSet<QString> seen;
    // Entries are compared trimmed, so a cell " English" adds nothing when "English" is already
    // listed. Cells are appended untrimmed, and only the first of trimmed-equal cells is kept.
    for (const QString& item : items)
        seen.insert(item.trimmed());
    for (const QString& cell : cells) {
        const QString key = cell.trimmed();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(cell);
    }
    // Sorts case-insensitively, with a case-sensitive tie-break, so "english" and "English" always
    // come out as "English" then "english".
    std::stable_sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return result;
}

} // namespace velmora
