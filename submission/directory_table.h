// A directory database held in memory: records, fields, flush.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "common/text_encoding.h"
#include "submission/directory_record.h"

namespace velmora {

// A "|"-separated target database held in memory.
//
// The file is kept as read, in one byte buffer, with the position of every
// item; values are decoded only when asked for. Items that were never set are
// written back byte for byte, so a save changes nothing but what was edited.
// Every accessor that takes a field name looks it up without regard to case
// and throws velmora::Error for a name the definition lacks.
class DirectoryTable final
{
public:
    enum class FieldType { String, Integer, Boolean };

    // Field numbers of the directory definition, in definition order.
    enum Field : int { Title, Url, PageRank, Language, RequiresRegistration, SubmitForm, DirType };

    static constexpr int kMaxLineLength = 16382;
    static constexpr int kMaxItems = 120;
    static constexpr int kDefaultStringLength = 80;

    // "TITLE:$300,URL:$300,PAGE_RANK:%,...": name, colon, "$" string with an
    // optional maximum length, "%" integer, "!" boolean.
    static QString DirectoryDefinition();
    // The item order of the header of the databases as shipped.
    static QStringList DistributedOrder();

    explicit DirectoryTable(const QString& definition = DirectoryDefinition());

    // Loads the file; a missing file gives an empty table. An unreadable file
    // throws an error naming it and leaves the table closed and empty.
    void Open(const QString& path);
    // Rewrites the whole file when changed. On failure the earlier file stays
    // whole, the error names the file and the table stays changed.
    void Flush();
    // Flushes when changed, then drops the rows.
    void Close();
    // The bytes a save would write now, whether or not anything changed.
    QByteArray FileBytes() const;

    bool IsOpen() const { return m_open; }
    bool Changed() const { return m_changed; }
    const QString& Path() const { return m_path; }
    // Encoding the next save writes (UTF-8 files keep their mark).
    TextEncoding Encoding() const { return m_encoding; }
    // The header line as it will be written.
    QString HeaderLine() const;
    int RecordCount() const { return int(m_rows.size()); }

    int FieldCount() const { return int(m_fields.size()); }
    QString FieldName(int field) const { return m_fields.at(field).name; }
    FieldType TypeOf(int field) const { return m_fields.at(field).type; }
    int MaxLength(int field) const { return m_fields.at(field).maxLength; }
    int FieldIndex(QStringView name) const; // -1 when undefined

    // The current row, used by the accessors without a row number.
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);

    // Text: strings as stored (cut to their length), integers as digits,
    // booleans "True"/"False"; no value is empty text.
    QString AsText(int row, int field) const;
    QString AsText(int row, QStringView field) const { return AsText(row, Require(field)); }
    QString AsText(QStringView field) const { return AsText(Current(), Require(field)); }
    std::optional<int> AsInteger(int row, int field) const;
    std::optional<int> AsInteger(int row, QStringView field) const { return AsInteger(row, Require(field)); }
    std::optional<int> AsInteger(QStringView field) const { return AsInteger(Current(), Require(field)); }
    std::optional<bool> AsBoolean(int row, int field) const;
    std::optional<bool> AsBoolean(int row, QStringView field) const { return AsBoolean(row, Require(field)); }
    std::optional<bool> AsBoolean(QStringView field) const { return AsBoolean(Current(), Require(field)); }

    DirectoryRecord Record(int row) const;

    // Sets a value from its text: strings are cut to their length; integers
    // take digits, booleans "True"/"False" or an integer; empty text clears.
    // Text an integer or boolean field cannot take throws.
    void SetField(int row, int field, const QString& value);
    void SetField(QStringView field, const QString& value) { SetField(Current(), Require(field), value); }
    void SetInteger(QStringView field, std::optional<int> value);
    void SetBoolean(QStringView field, std::optional<bool> value);

    // Deletes the current row; the row after it becomes current.
    void Delete();
    // Adds an empty row at the end and makes it current.
    void Append();
    void AppendRecord(const DirectoryRecord& record);

    // Appends one record to a database file, its items in the order of the
    // file's own header; everything else in the file stays as it was.
    static void AppendToFile(const QString& path, const DirectoryRecord& record);

private:
    struct FieldDef
    {
        QString name;
        FieldType type = FieldType::String;
        int maxLength = 0;
    };
    struct FreeBlock
    {
        void operator()(char* block) const;
    };
    // An item of a row: a stretch of the file bytes, untrimmed, or (kEdited set) an
    // index into m_edits, which hold set items as raw item text.
    struct Item
    {
        quint32 offset = 0;
        quint32 length = 0;
    };
    struct Row
    {
        quint32 lineOffset = 0; // the whole line, for rows written back unchanged
        quint32 lineLength = 0;
        quint32 firstItem = 0;
        quint32 itemCount = 0;
        bool edited = false;
        bool unclosed = false; // the last line of a file ending in an open quote
    };
    static constexpr quint32 kEdited = 0x80000000u;

    int Require(QStringView name) const;
    int Current() const;
    const Item* ItemAt(int row, int field) const;
    QString RawValue(const Item& item, int maxLength) const;
    std::optional<qint64> RawInteger(const Item& item) const;
    std::optional<bool> RawBoolean(const Item& item) const;
    const char* Bytes() const { return m_bytes ? m_bytes.get() : ""; }
    void Load();
    // Throws when the row, with `raw` in place of the item at `position`
    // (no item replaced when raw is null), would be too long to load again.
    void CheckLineLength(int row, int position, const QString* raw) const;
    void SetRawItem(int row, int position, const QString& raw);
    [[noreturn]] void Unreadable(const QString& why) const;
    int LineNumberAt(qsizetype offset) const;
    QByteArray Serialise(TextEncoding target) const;
    TextEncoding SaveEncoding() const;
    void Reset();

    std::vector<FieldDef> m_fields;
    std::vector<int> m_position; // item position of each field
    int m_recordFields[7]; // Record() fields by definition index, -1 when absent

    QString m_path;
    std::unique_ptr<char, FreeBlock> m_bytes; // the file as read (UTF-16 files as UTF-8)
    qsizetype m_size = 0;
    bool m_bytesUtf8 = false; // else Windows-1252
    TextEncoding m_encoding = TextEncoding::Ansi;
    QString m_header;
    std::vector<Row> m_rows;
    std::vector<Item> m_items;
    std::vector<QString> m_edits;
    int m_current = 0;
    bool m_open = false;
    bool m_changed = false;
};

} // namespace velmora
