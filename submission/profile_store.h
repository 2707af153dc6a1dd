// ProfileStore: a folder of named profiles (list file + one INI file per name) and the rule for new names.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// One folder of named profiles in the data folder: the list file of names, in
// the order they were created, and one INI file per name ("<folder><name>.vlm").
// The website, feed and product stores are each one of these; what a profile
// file holds is up to them. Nothing is kept open or cached between calls.
class ProfileStore final
{
public:
    // `folder` is relative to the data folder and ends with "/" ("arvent/");
    // `listFileName` is the list file inside it ("profiles.vlm", "list.vlm").
    ProfileStore(QString folder, QString listFileName);

    // Data folder + folder.
    QString Folder() const;
    QString ListFile() const;
    // Data folder + folder + name + ".vlm"; the name is used as it is.
    QString ProfileFile(const QString& name) const;
    // The same, but refuses (velmora::Error) a name that would lead out of the
    // folder (a path separator or "..") or whose file would be the list file,
    // which a hand-edited list file could bring in. Every read, write and
    // delete of a profile file goes through it.
    QString UsableProfileFile(const QString& name) const;

    // The names of the list file in file order; a missing file gives none.
    QStringList ReadList() const;
    // Replaces the list file. Throws velmora::Error when it cannot be written.
    void WriteList(const QStringList& names) const;
    // Appends `name` to `list` and writes it. On a failed write `list` is left
    // as it was and the error is thrown.
    void AddToList(QStringList& list, const QString& name) const;

    // Deletes the profile's file; when that worked, removes entry `index` of
    // `list` (if it is one) and writes the list, throwing if that write fails.
    // Returns 0, or the system's error code when the file could not be deleted
    // (2 when it does not exist); `list` and the list file are then unchanged.
    int Delete(const QString& name, QStringList& list, int index) const;

    // Why a name typed for a new profile cannot be used. The name becomes a
    // file name, so it must not be empty after trimming, hold a path separator,
    // "..", a control character or any of <>:"/\|?*, end in a blank or a dot,
    // be a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
    // without an extension) or be longer than MaxNameBytes() in UTF-8; nor may
    // the list already hold it (letter case ignored, as on Windows), nor may
    // its file be `listFileName` (letter case ignored too: the folder may be
    // copied to a system whose file names ignore it).
    enum class NameProblem { None, Empty, InvalidCharacters, ReservedName, TooLong, AlreadyInList, ListFile };
    static NameProblem CheckName(
        const QString& name, const QStringList& existing, const QString& listFileName = {});
    // True when the profile file of `name` would be this store's list file.
    bool IsListFileName(const QString& name) const;
    // The English text shown for a refused name, and the catalogue key a
    // program may translate it under ("NameEmpty", "NameInvalid", ...).
    static QString NameProblemText(NameProblem problem);
    static QString NameProblemKey(NameProblem problem);
    // A file name has at most 255 bytes; the profile file adds ".vlm", and a
    // save adds a suffix for its temporary and lock files beside it.
    static int MaxNameBytes();

private:
    QString m_folder;
    QString m_listFileName;
};

} // namespace velmora
