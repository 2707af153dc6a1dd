// Directory selection rules: which rows a quick or filtered selection ticks.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace velmora {

class DirectoryTable;
class SubmittedSet;

// The four choices of a filtered selection, as the drop-down lists show them.
struct SelectionFilter
{
    QString language; // matched exactly, case included
    QString pageRank; // "0".."10", matched as text
    QString type; // "Free"/"Paid", matched after lowering
    QString registration; // "False"/"True"
};

// The cells of one row that a filter looks at.
struct FilterCells
{
    QString language;
    QString pageRank;
    QString type;
    QString registration;
};

// A row matches when its language equals the filter's exactly, its type
// equals the filter's in lower case, its page rank equals the filter's text,
// and its registration is "True" or "False" and equals the filter's. An
// empty registration cell matches neither choice.
bool MatchesFilter(const FilterCells& cells, const SelectionFilter& filter);

// What a selection checks. The record is only read by the kinds that need it.
enum class SelectionKind {
    None,
    All,
    NotSubmitted,
    Submitted,
    NotSubmittedWith, // filter among the directories not yet submitted
    AllWith, // filter among all directories
};

bool SelectionReadsRecord(SelectionKind kind);

// One check mark per row of the table, in file order.
std::vector<char> ComputeSelection(const DirectoryTable& table, SelectionKind kind,
    const SubmittedSet& submitted, const SelectionFilter& filter = {});

// Adds each cell not yet among the items (both compared trimmed, case
// sensitive) and sorts the result alphabetically.
QStringList MergeLanguageItems(const QStringList& items, const QStringList& cells);

} // namespace velmora
