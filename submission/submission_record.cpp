// The submission record of a profile file: marking, unmarking and loading submitted titles.
#include "submission/submission_record.h"

#include "common/ini_file.h"

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Directories");

// Escaped keys start with this; a title that starts with it is escaped too, so
// no verbatim title can look like an escaped one.
const QString kEscapeMark = QStringLiteral("%%");

bool NeedsEscape(const QString& title)
{
    return title.startsWith(u'[') || title.startsWith(u';') || title.startsWith(kEscapeMark)
        || title.contains(u'=') || title.contains(u'\r') || title.contains(u'\n');
}

} // namespace

QString DirectoryRecordKey(const QString& title)
{
    // The INI service drops blanks around keys, so the key is made from the
    // title as it will be read back.
    const QString t = TrimBlanks(title).toString();
    if (!NeedsEscape(t))
        return t;
    QString key = kEscapeMark;
    key.reserve(t.size() + 8);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool special
            = c == u'%' || c == u'=' || c == u'\r' || c == u'\n' || (i == 0 && (c == u'[' || c == u';'));
        if (special)
            key += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            key += c;
    }
    return key;
}

bool IsDirectorySubmitted(const QString& profileFile, const QString& title)
{
    return IniFile(profileFile).ValueExists(kSection, DirectoryRecordKey(title));
}

void MarkDirectorySubmitted(const QString& profileFile, const QString& title)
{
    IniFile(profileFile).WriteString(kSection, DirectoryRecordKey(title), QStringLiteral("1"));
}

void UnmarkDirectorySubmitted(const QString& profileFile, const QString& title)
{
    IniFile(profileFile).DeleteKey(kSection, DirectoryRecordKey(title));
}

SubmittedSet SubmittedSet::Load(const QString& profileFile)
{
    SubmittedSet set;
    const QStringList keys = IniFile(profileFile).ReadSection(kSection);
    set.m_keys.reserve(keys.size());
    for (const QString& key : keys)
        set.m_keys.insert(key.toCaseFolded());
    return set;
}

bool SubmittedSet::contains(const QString& title) const
{
    return m_keys.contains(DirectoryRecordKey(title).toCaseFolded());
}

} // namespace velmora
