// The submission record: which directories a profile was submitted to, kept in its profile file.
#pragma once

#include <QSet>
#include <QString>

namespace velmora {

class IniFile;

// The record of a profile file: section "Directories", one key per target
// title, value "1". Titles match without regard to case. A title that cannot
// stand as an INI key verbatim ("=", a line break, leading "[" or ";") is
// stored escaped so it is found again; every other title is stored verbatim.
QString DirectoryRecordKey(const QString& title);

bool IsDirectorySubmitted(const QString& profileFile, const QString& title);
void MarkDirectorySubmitted(const QString& profileFile, const QString& title);
void UnmarkDirectorySubmitted(const QString& profileFile, const QString& title);

// The whole record read once, for callers that test many titles.
class SubmittedSet final
{
public:
    SubmittedSet() = default;
    static SubmittedSet Load(const QString& profileFile);
    bool contains(const QString& title) const;
    qsizetype size() const { return m_keys.size(); }

private:
    QSet<QString> m_keys; // case-folded record keys
};

} // namespace velmora
