// What the add and suggest dialogs share: the language names and the live page-rank display.
#pragma once

#include <optional>

#include <QStringList>

class QLabel;
class QProgressBar;

namespace velmora {

// The names offered, in this order and with these spellings ("Italian" twice).
QStringList SiteLanguageNames();

// Looks up the live page rank of `url` and shows it on the gauge and its
// label ("6/10"). An address that does not answer, or no rank, leaves both
// as they were. Returns the rank shown.
std::optional<int> ShowLiveRank(const QString& url, QProgressBar* gauge, QLabel* label);

// Back to no rank: the gauge at 0 and "-/10".
void ClearLiveRank(QProgressBar* gauge, QLabel* label);

} // namespace velmora
