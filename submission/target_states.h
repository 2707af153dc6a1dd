// What each target of a table answered when last checked, kept in a file beside the table.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "common/target_check.h"

namespace velmora {

// The states of one table's targets, by submission address. They live in
// their own file beside the table ("Arvent.csv" keeps "Arvent.targets"), so
// the table itself never changes and a newer copy of the table finds the
// states of the addresses it still lists.
class TargetStates final
{
public:
    static QString SideFilePath(const QString& tablePath);

    // The states kept for the table. A missing file gives none; a file that is
    // not ours or belongs to another table gives none and a line in the log,
    // and the next save replaces it.
    static TargetStates Load(const QString& tablePath);

    // Adds `results` to the states kept for the table: read, merge and write
    // at once under the table's lock, so a check and a session recording side
    // by side keep each other's answers. Throws velmora::Error when the file
    // cannot be written; the earlier file stays whole.
    static void Record(const QString& tablePath, const QList<std::pair<QString, TargetCheckResult>>& results);

    // Unchecked with no date for an address never checked.
    TargetCheckResult Of(const QString& submitAddress) const;
    void Set(const QString& submitAddress, const TargetCheckResult& result);
    int Count() const { return int(m_states.size()); }

private:
    static QString Key(const QString& address) { return address.trimmed(); }
    QByteArray Bytes(const QString& tableName) const;

    QHash<QString, TargetCheckResult> m_states;
};

} // namespace velmora
