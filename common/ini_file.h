// The INI file service: sections, keys, batches of writes.
#pragma once

#include <memory>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora {

// The suite's INI service. Section and key names match without regard to
// case; reads are cut to 2047 characters, trimmed, and lose one pair of
// enclosing quotes; a missing file, section or key gives the default.
// Files with a UTF-16LE mark stay UTF-16LE (a UTF-8 or UTF-16BE mark is
// honoured and kept the same way); others are Windows-1252, and a value that
// does not fit moves the file to UTF-16LE rather than lose it. Values are
// written on one line: a line break becomes a blank. A key that could not be
// read back (starting with "[" or ";", holding "=" or a line break) is
// refused, as is a section name with a line break. A write changes only the lines it is asked to:
// every other line keeps its bytes and its line end.
//
// The object reads the file when it is constructed (nothing stays open). A
// file that cannot be read (no permission, a folder, larger than
// kMaxFileSize) reads as empty, so every read gives its default, and the
// failure is logged at the first read; readError() says why.
//
// Each write saves the whole file at once through an atomic save, unless a
// batch is open: then the writes of the batch go out in one save when the
// outermost batch ends, producing the same file as the single writes would.
// A save holds the lock file beside the file (FileLock), reads the file again
// and replays this object's changes onto what another program may have
// written meanwhile, so two writers never lose each other's keys. A write
// never proceeds from a failed read: it throws and leaves the file alone.
// A failed save throws velmora::Error("Unable to write to " + path), with the
// reason after a colon when it is not the save itself.
class IniFile final
{
public:
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Real files (profiles, catalogues, settings) hold kilobytes; every line
    // costs a hundred bytes or so of memory, so a larger file is refused.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    const QString& path() const;
    bool exists() const; // the file existed when read (or has been written)
    // Why the file could not be read; empty when it was read or is missing.
    const QString& readError() const;
    // Throws velmora::Error("Unable to read " + path + ": " + why) after a failed read.
    void CheckReadable() const;

    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Keys of a section in file order, as written in the file.
    QStringList ReadSection(const QString& section) const;
    // Keys and values of a section in file order (values read as ReadString).
    QList<std::pair<QString, QString>> ReadSectionValues(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    void BeginBatch();
    void EndBatch(); // saves if anything changed; throws like a write
    // Closes a batch without saving; when it was the outermost one, the
    // unsaved changes are dropped and the object shows the file again.
    void AbortBatch();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Opens a batch for the lifetime of the object. The destructor does not save
// (it must not throw); call commit().
class IniBatch final
{
public:
    explicit IniBatch(IniFile& file)
        : m_file(file)
    {
        m_file.BeginBatch();
    }
    ~IniBatch();
    void commit();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

private:
    IniFile& m_file;
    bool m_done = false;
};

// Drops the blanks (space, tab, vertical tab, form feed) the INI rules ignore
// around names and values.
QStringView TrimBlanks(QStringView text);

// One-shot reads and writes for callers that touch one key.
QString IniReadString(
    const QString& path, const QString& section, const QString& key, const QString& def = {});
int IniReadInteger(const QString& path, const QString& section, const QString& key, int def);
bool IniReadBool(const QString& path, const QString& section, const QString& key, bool def);
void IniWriteString(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace velmora
