// ProfileStore: list file, profile paths, deletion with the system's error code, the new-name rule.
#include "submission/profile_store.h"

#include <QDir>
#include <QFile>

#include "common/data_folder.h"
#include "common/error.h"
#include "common/list_file.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Appended to every profile file name. It also counts against MaxNameBytes and is part of the
// list-file comparison.
const QString kProfileSuffix = u".vlm"_s;

// A save writes "<file>.XXXXXX" (temporary file) and may hold "<file>.lock";
// 16 bytes leave room for either with a margin.
constexpr int kSaveSuffixRoom = 16;
// With these values MaxNameBytes is 255 - 4 - 16 = 235.
constexpr int kMaxFileNameBytes = 255;

// The system's own error code, which the deletion message shows.
int RemoveFile(const QString& path)
{
#ifdef Q_OS_WIN
    // DeleteFileW takes a wide path with backslashes; on Windows the UTF-16 data matches wchar_t.
    const QString native = QDir::toNativeSeparators(path);
    if (DeleteFileW(reinterpret_cast<const wchar_t*>(native.utf16())))
        return 0;
    return int(GetLastError());
#else
    // encodeName converts to the local file-name encoding. errno is read right after the failed
    // unlink, before another call can change it.
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return 0;
    return errno;
#endif
}

// Example: "com3.txt " gives section "com3", which becomes "COM3", so it is reserved; "COM0" and
// "COM10" are not.
bool IsReservedDeviceName(const QString& name)
{
    // Windows ignores an extension and trailing blanks after a device name.
    const QString base = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList fixed = { u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s };
    if (fixed.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(u"COM"_s) || base.startsWith(u"LPT"_s)) && base.at(3) >= u'1'
        && base.at(3) <= u'9';
}

bool HasInvalidCharacters(const QString& name)
{
    static const QString forbidden = u"<>:\"/\\|?*"_s;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || forbidden.contains(c))
            return true;
    }
    // Any "..", even inside "a..b", is refused. Windows drops a trailing blank or dot from a file
    // name.
    return name.contains(u".."_s) || name.endsWith(u' ') || name.endsWith(u'.');
}

} // namespace

ProfileStore::ProfileStore(QString folder, QString listFileName)
    : m_folder(std::move(folder))
    , m_listFileName(std::move(listFileName))
{
}

QString ProfileStore::Folder() const
{
    return GetDataFolder() + m_folder;
}

QString ProfileStore::ListFile() const
{
    return Folder() + m_listFileName;
}

QString ProfileStore::ProfileFile(const QString& name) const
{
    return Folder() + name + kProfileSuffix;
}

QString ProfileStore::UsableProfileFile(const QString& name) const
{
    // Narrower than CheckName: only separators, ".." and the list file's own name are refused
    // here.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u".."_s) || IsListFileName(name))
        throw Error(u"Not a usable profile name: "_s + name);
    return ProfileFile(name);
}

QStringList ProfileStore::ReadList() const
{
    return ReadListFile(ListFile());
}

void ProfileStore::WriteList(const QStringList& names) const
{
    WriteListFile(ListFile(), names);
}

void ProfileStore::AddToList(QStringList& list, const QString& name) const
{
    // The caller's list is replaced only after WriteList returns. A throw leaves both it and the
    // list file as they were.
    QStringList grown = list;
    grown.append(name);
    WriteList(grown);
    list = grown;
}

int ProfileStore::Delete(const QString& name, QStringList& list, int index) const
{
    // UsableProfileFile may throw before anything is deleted.
    const int code = RemoveFile(UsableProfileFile(name));
    if (code != 0)
        return code;
    // An index out of range removes nothing, but the list is still written.
    if (index >= 0 && index < list.size())
        list.removeAt(index);
    WriteList(list);
    return 0;
}

bool ProfileStore::IsListFileName(const QString& name) const
{
    // With list file "profiles.vlm", the names "profiles" and "Profiles" both match.
    return QString(name + kProfileSuffix).compare(m_listFileName, Qt::CaseInsensitive) == 0;
}

ProfileStore::NameProblem ProfileStore::CheckName(
    const QString& name, const QStringList& existing, const QString& listFileName)
{
    // The order of checks decides which problem is reported. A name that holds "?" and is also too
    // long gives InvalidCharacters.
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    if (HasInvalidCharacters(name))
        return NameProblem::InvalidCharacters;
    if (IsReservedDeviceName(name))
        return NameProblem::ReservedName;
    // Counted in UTF-8 bytes, not characters: 118 two-byte letters give 236 bytes, which is more
    // than 235, so TooLong.
    if (name.toUtf8().size() > MaxNameBytes())
        return NameProblem::TooLong;
    if (existing.contains(name, Qt::CaseInsensitive))
        return NameProblem::AlreadyInList;
    // An empty listFileName skips this check.
    if (!listFileName.isEmpty()
        && QString(name + kProfileSuffix).compare(listFileName, Qt::CaseInsensitive) == 0)
        return NameProblem::ListFile;
    return NameProblem::None;
}

int ProfileStore::MaxNameBytes()
{
    return kMaxFileNameBytes - int(kProfileSuffix.size()) - kSaveSuffixRoom;
}

QString ProfileStore::NameProblemText(NameProblem problem)
{
    // This switch and the one in NameProblemKey list the same cases, so a new NameProblem needs a
    // case in both.
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return u"Please type a name for the new profile."_s;
    case NameProblem::InvalidCharacters:
        return u"A profile name cannot contain < > : \" / \\ | ? *, \"..\" or control characters, nor end in a blank or a dot."_s;
    case NameProblem::ReservedName:
        return u"This name is reserved by the system; please choose another one."_s;
    case NameProblem::TooLong:
        return u"This name is too long to serve as a file name; please choose a shorter one."_s;
    case NameProblem::AlreadyInList:
        return u"A profile with this name already exists."_s;
    case NameProblem::ListFile:
        return u"This name is taken by the file that lists the profiles; please choose another one."_s;
    }
    // Reached only for a value outside the declared enumerators.
    return {};
}

QString ProfileStore::NameProblemKey(NameProblem problem)
{
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return u"NameEmpty"_s;
    case NameProblem::InvalidCharacters:
        return u"NameInvalid"_s;
    case NameProblem::ReservedName:
        return u"NameReserved"_s;
    case NameProblem::TooLong:
        return u"NameTooLong"_s;
    case NameProblem::AlreadyInList:
        return u"NameExists"_s;
    case NameProblem::ListFile:
        return u"NameListFile"_s;
    }
    return {};
}

} // namespace velmora
