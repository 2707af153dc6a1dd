// Loading, editing and flushing a directory database file.
#include "submission/directory_table.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "submission/table_scanner.h"

namespace velmora {

namespace {

using namespace table_scan;

// Both overloads give a character's code as an unsigned number, so the templates below can compare
// QString text and raw file bytes with the same ASCII literals; a byte of 0x80 or more stays
// positive rather than turning negative as a plain char might.
inline char16_t Code(QChar c)
{
    return c.unicode();
}
inline uchar Code(char c)
{
    return uchar(c);
}

// Narrows the view past leading and trailing spaces and tabs only, copying nothing; line breaks
// and other white space stay. For " \tab " the view becomes "ab".
template <typename Ch> void Trim(const Ch*& data, qsizetype& size)
{
    while (size > 0 && (Code(data[0]) == ' ' || Code(data[0]) == '\t')) {
        ++data;
        --size;
    }
    while (size > 0 && (Code(data[size - 1]) == ' ' || Code(data[size - 1]) == '\t'))
        --size;
}

// An item that begins and ends with a quote stands for the text between them.
template <typename Ch> bool Unquote(const Ch*& data, qsizetype& size)
{
    // The two quotes must be distinct characters, so a lone `"` of size 1 is left as it is. The
    // result is true only when quotes were stripped, which tells RawValue that doubled quotes
    // inside need collapsing.
    if (size < 2 || Code(data[0]) != '"' || Code(data[size - 1]) != '"')
        return false;
    ++data;
    size -= 2;
    return true;
}

// Decimal digits with an optional sign, within int; an item is trimmed and
// unquoted first, like a string.
template <typename Ch> std::optional<int> ParseInteger(const Ch* data, qsizetype size)
{
    Trim(data, size);
    Unquote(data, size);
    qsizetype i = 0;
    bool negative = false;
    if (size > 0 && (Code(data[0]) == '-' || Code(data[0]) == '+')) {
        negative = Code(data[0]) == '-';
        i = 1;
    }
    // A sign with no digits, or empty text, is no number: "-" and "" both give nullopt.
    if (i == size)
        return std::nullopt;
    qint64 value = 0;
    for (; i < size; ++i) {
        const auto c = Code(data[i]);
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The running value may reach INT_MAX + 1 so that "-2147483648" can be negated to INT_MIN;
        // anything larger stops at once, which also keeps the qint64 from overflowing on long
        // digit runs. "+2147483648" passes here and is refused by the final check.
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return std::nullopt;
    return int(value);
}

template <typename Ch> std::optional<bool> ParseBoolean(const Ch* data, qsizetype size)
{
    const Ch* d = data;
    qsizetype n = size;
    Trim(d, n);
    Unquote(d, n);
    // Empty or blank text, and also `""`, is no value.
    if (n == 0)
        return std::nullopt;
    const std::optional<int> number = ParseInteger(d, n);
    // Other text counts as true only when it parses as a non-zero integer: "2" and "-1" are true,
    // "0" is false, and text such as "yes" that is not an integer reads as false rather than as no
    // value.
    return number && *number != 0;
}

// Reduces each doubled quote to one, in place (no new allocation).
void CollapseQuotes(QString& text)
{
    // The early return skips the detach that data() causes on shared text. Below, each kept
    // character is written back over the same buffer, w trailing r, and the second of each pair is
    // skipped: a""b becomes a"b, and three quotes in a row become two.
    if (!text.contains(u'"'))
        return;
    QChar* p = text.data();
    const qsizetype n = text.size();
    qsizetype w = 0;
    for (qsizetype r = 0; r < n; ++r) {
        p[w++] = p[r];
        if (p[r] == u'"' && r + 1 < n && p[r + 1] == u'"')
            ++r;
    }
    text.truncate(w);
}

// Cuts to a length without splitting a surrogate pair.
void CutTo(QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return;
    qsizetype keep = maxLength;
    // When the last kept unit is a high surrogate, its low half would be cut off, so one unit
    // fewer is kept: with maxLength 3 and a pair at units 2 and 3, the result has 2 units.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
}

// Only the separator, the quote and line breaks force quoting; leading or trailing spaces do not,
// and RawValue trims those away when it reads the item.
bool NeedsQuotes(QStringView text)
{
    for (QChar c : text)
        if (c == u'|' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

QString QuotedIfNeeded(const QString& text)
{
    if (!NeedsQuotes(text))
        return text;
    // Doubles the inner quotes and wraps the whole: a|b becomes "a|b", and say "hi" becomes "say
    // ""hi""", which RawValue turns back into the text given.
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Indexed by the values of the Field enum, so entry i names the field that Record() reads for
// Field i; the order must stay in step with that enum.
const char* const kRecordNames[7]
    = { "TITLE", "URL", "PAGE_RANK", "LANGUAGE", "REQUIRESREGISTRATION", "SUBMIT_FORM", "DIRTYPE" };

} // namespace

QString DirectoryTable::DirectoryDefinition()
{
    return QStringLiteral("TITLE:$300,URL:$300,PAGE_RANK:%,LANGUAGE:$100,REQUIRESREGISTRATION:!,"
                          "SUBMIT_FORM:$300,DIRTYPE:$100");
}

QStringList DirectoryTable::DistributedOrder()
{
    return { QStringLiteral("TITLE"), QStringLiteral("URL"), QStringLiteral("SUBMIT_FORM"),
        QStringLiteral("PAGE_RANK"), QStringLiteral("LANGUAGE"), QStringLiteral("DIRTYPE"),
        QStringLiteral("REQUIRESREGISTRATION") };
}

DirectoryTable::DirectoryTable(const QString& definition)
{
    const QStringList entries = definition.split(u',', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        FieldDef field;
        const qsizetype colon = entry.indexOf(u':');
        field.name = entry.left(colon).trimmed();
        // An entry without a colon has no type text and becomes a string of kDefaultStringLength;
        // so does a bare "$". "TITLE:$300" gives a string of at most 300 units, "PAGE_RANK:%" an
        // integer and "REQUIRESREGISTRATION:!" a boolean.
        const QString type = colon < 0 ? QString() : entry.mid(colon + 1).trimmed();
        bool ok = true;
        if (type.isEmpty() || type.startsWith(u'$')) {
            field.type = FieldType::String;
            const QString length = type.mid(1);
            field.maxLength = length.isEmpty() ? kDefaultStringLength : length.toInt(&ok);
            ok = ok && field.maxLength > 0;
        } else if (type == u"%") {
            field.type = FieldType::Integer;
        } else if (type == u"!") {
            field.type = FieldType::Boolean;
        } else {
            ok = false;
        }
        // The lookup runs before the push, so a second entry with the same name in any letter case
        // throws; so do an empty name, an unknown type and a length that is not a positive number.
        if (!ok || field.name.isEmpty() || FieldIndex(field.name) >= 0)
            throw Error(QStringLiteral("Invalid field definition \"%1\"").arg(entry));
        m_fields.push_back(field);
    }
    // Names the definition lacks get -1 here, and Record() and AppendRecord() then skip them.
    for (int i = 0; i < 7; ++i)
        m_recordFields[i] = FieldIndex(QString::fromLatin1(kRecordNames[i]));
    // Reset sets the identity item order and builds the header from the definition; these stand
    // for a file that is missing or empty.
    Reset();
}

void DirectoryTable::FreeBlock::operator()(char* block) const
{
    table_scan::FreeBlock(block);
}

// Clears everything read from a file but leaves m_open and m_path to the caller; shrink_to_fit
// hands back the memory of a large earlier file.
void DirectoryTable::Reset()
{
    m_bytes.reset();
    m_size = 0;
    m_bytesUtf8 = false;
    m_encoding = TextEncoding::Ansi;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_items.clear();
    m_items.shrink_to_fit();
    m_edits.clear();
    m_current = 0;
    m_changed = false;
    m_position.resize(m_fields.size());
    QStringList names;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_position[i] = int(i);
        names.append(m_fields[i].name);
    }
    m_header = names.join(u'|');
}

// Linear scan returning the first match without regard to case; the constructor and Load rely on
// -1 to detect unknown and duplicate names.
int DirectoryTable::FieldIndex(QStringView name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (name.compare(m_fields[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int DirectoryTable::Require(QStringView name) const
{
    const int field = FieldIndex(name);
    if (field < 0)
        throw Error(QStringLiteral("Field \"%1\" not found").arg(name));
    return field;
}

int DirectoryTable::Current() const
{
    // m_current can lie outside the rows, for example 0 on an empty table, so every accessor that
    // uses the current row checks it here.
    if (m_current < 0 || m_current >= RecordCount())
        throw Error(QStringLiteral("The directory database has no current record"));
    return m_current;
}

void DirectoryTable::SetCurrentRow(int row)
{
    if (row < 0 || row >= RecordCount())
        throw Error(QStringLiteral("Record %1 does not exist").arg(row));
    m_current = row;
}

void DirectoryTable::Unreadable(const QString& why) const
{
    throw Error(QStringLiteral("The directory database %1 cannot be read: %2").arg(Native(m_path), why));
}

void DirectoryTable::Open(const QString& path)
{
    // m_open is cleared first and set only at the end, so any throw leaves the table closed; the
    // catch below also clears the partly loaded data before passing the error on.
    m_open = false;
    Reset();
    m_path = path;
    const QFileInfo info(path);
    // A missing path is not an error: the table opens empty, and a later Flush creates the file.
    if (!info.exists()) {
        m_open = true;
        return;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        Unreadable(QStringLiteral("the file cannot be opened"));
    // Item offsets and lengths are quint32 with the kEdited bit marking an edit, so the file must
    // stay below half that bit's value; the buffer can then double once and still keep every
    // offset under kEdited.
    if (file.size() >= qsizetype(kEdited) / 2)
        Unreadable(QStringLiteral("the file is too large"));
    try {
        // One byte more than the size tells whether the file grew meanwhile.
        qsizetype capacity = file.size() + 1;
        m_bytes.reset(AllocateBlock(capacity));
        for (;;) {
            if (!m_bytes)
                throw std::bad_alloc();
            const qint64 got = file.read(m_bytes.get() + m_size, capacity - m_size);
            if (got < 0)
                Unreadable(file.errorString());
            if (got == 0)
                break;
            m_size += got;
            // A full buffer means the file is longer than first reported; the size check before
            // doubling keeps the capacity below kEdited.
            if (m_size == capacity) {
                if (capacity >= qsizetype(kEdited) / 2)
                    Unreadable(QStringLiteral("the file is too large"));
                capacity *= 2;
                // realloc has taken over or freed the old block, so m_bytes gives up the old
                // pointer without freeing it before the new one is stored; when realloc fails, the
                // old block is still owned by m_bytes and the catch frees it.
                char* grown = static_cast<char*>(std::realloc(m_bytes.get(), size_t(capacity)));
                if (!grown)
                    throw std::bad_alloc();
                (void)m_bytes.release();
                m_bytes.reset(grown);
            }
        }
        file.close();
        // Load parses the buffer in place and throws for malformed content, which the catch below
        // handles like a read error.
        Load();
    } catch (...) {
        Reset();
        throw;
    }
    m_open = true;
}

int DirectoryTable::LineNumberAt(qsizetype offset) const
{
    int line = 1;
    const char* p = Bytes();
    for (qsizetype i = 0; i < offset; ++i) {
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= m_size || p[i + 1] != '\n')))
            ++line;
    }
    return line;
}

void DirectoryTable::Load()
{
    m_encoding = DetectBom(QByteArrayView(Bytes(), m_size));
    qsizetype start = 0;
    switch (m_encoding) {
    // Ansi means no byte-order mark was recognised; the bytes are taken as Windows-1252.
    case TextEncoding::Ansi:
        break;
    case TextEncoding::Utf8:
        m_bytesUtf8 = true;
        // A UTF-8 mark is skipped only by starting the scan after it; the bytes stay in the
        // buffer.
        start = BomLength(m_encoding);
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // Held as UTF-8 like the rest; written back in its own encoding.
        const QByteArray utf8 = DecodeText(QByteArrayView(Bytes(), m_size)).toUtf8();
        if (utf8.size() >= qsizetype(kEdited) / 2)
            Unreadable(QStringLiteral("the file is too large"));
        // The buffer is replaced by the UTF-8 text, so every later offset refers to it, and m_size
        // becomes its length.
        m_bytes.reset(AllocateBlock(utf8.size()));
        if (!m_bytes)
            throw std::bad_alloc();
        std::memcpy(m_bytes.get(), utf8.constData(), size_t(utf8.size()));
        m_size = utf8.size();
        m_bytesUtf8 = true;
        break;
    }
    }

    const char* const p = Bytes();
    const qsizetype n = m_size;
    // Capacity guesses from the file size only; the vectors grow past them as needed.
    m_items.reserve(size_t(n / 24));
    m_rows.reserve(size_t(n / 160));
    bool haveHeader = false;
    std::vector<Item> headerItems;
    qsizetype pos = start;
    while (pos < n) {
        const qsizetype lineStart = pos;
        const size_t firstItem = m_items.size();
        qsizetype itemStart = pos;
        bool unclosed = false;
        // Collects the items of one line and leaves pos on the byte that ended the line, or at the
        // end of the data.
        while (pos < n) {
            pos = NextSpecial(p, pos, n);
            if (pos == n)
                break;
            const quint8 kind = kClasses[uchar(p[pos])];
            if (kind == kQuote) {
                // A quote opens a stretch that the next quote closes; a doubled
                // quote closes and reopens it, which comes to the same.
                const void* close = std::memchr(p + pos + 1, '"', size_t(n - pos - 1));
                // Jumping to the closing quote skips any bar or line break inside it, so a quoted
                // item may span lines. With no closing quote, the rest of the file belongs to this
                // item and the row is marked unclosed.
                pos = close ? static_cast<const char*>(close) - p + 1 : n;
                unclosed = !close;
            } else if (kind == kBar) {
                // At this bar the line holds the items already pushed, the one now closed and one
                // more after it, so a line of more than kMaxItems items is refused as soon as that
                // count is reached: with 119 items pushed, this bar makes 121.
                if (m_items.size() - firstItem + 2 > size_t(kMaxItems))
                    Unreadable(QStringLiteral("line %1 has more than %2 items")
                                   .arg(LineNumberAt(lineStart))
                                   .arg(kMaxItems));
                m_items.push_back({ quint32(itemStart), quint32(pos - itemStart) });
                itemStart = ++pos;
            } else {
                // Any other class ends the line; the step below treats that byte as a line break.
                break;
            }
        }
        const qsizetype lineEnd = pos;
        if (pos < n)
            pos += (p[pos] == '\r' && pos + 1 < n && p[pos + 1] == '\n') ? 2 : 1;
        // An empty line gives neither a row nor the header, so a save does not write it back.
        if (lineEnd == lineStart)
            continue;
        // The text after the last bar, possibly empty, is the line's final item: "a|b|" has three
        // items.
        m_items.push_back({ quint32(itemStart), quint32(lineEnd - itemStart) });

        const qsizetype length = lineEnd - lineStart;
        // A Windows-1252 byte is one character, and UTF-8 bytes never number fewer than UTF-16
        // units, so the exact count is needed only for lines over the limit in bytes.
        if (length > kMaxLineLength) {
            const qsizetype characters = m_bytesUtf8 ? Utf16Units(p + lineStart, length) : length;
            if (characters > kMaxLineLength)
                Unreadable(QStringLiteral("line %1 is longer than %2 characters")
                               .arg(LineNumberAt(lineStart))
                               .arg(kMaxLineLength));
        }

        // The first non-empty line is the header: its items move out of m_items, so row items
        // follow them, and its raw text is kept to be written back as read.
        if (!haveHeader) {
            haveHeader = true;
            headerItems.assign(m_items.begin() + qsizetype(firstItem), m_items.end());
            m_items.resize(firstItem);
            const QByteArrayView line(p + lineStart, length);
            m_header = m_bytesUtf8 ? QString::fromUtf8(line) : FromWindows1252(line);
            if (unclosed)
                m_header += u'"'; // or the names added below would vanish into it
            continue;
        }
        m_rows.push_back({ quint32(lineStart), quint32(length), quint32(firstItem),
            quint32(m_items.size() - firstItem), false, unclosed });
    }

    if (!haveHeader)
        return; // empty file: the definition order stands
    // Maps each field to its item position by the header's names, compared without case after
    // cutting any ":type" suffix, so "title:$300" names TITLE.
    std::vector<int> position(m_fields.size(), -1);
    for (size_t i = 0; i < headerItems.size(); ++i) {
        const QByteArrayView raw(p + headerItems[i].offset, headerItems[i].length);
        QString name = m_bytesUtf8 ? QString::fromUtf8(raw) : FromWindows1252(raw);
        const qsizetype colon = name.indexOf(u':');
        if (colon >= 0)
            name.truncate(colon);
        const QStringView trimmed = QStringView(name).trimmed();
        const int field = FieldIndex(trimmed);
        if (field < 0)
            Unreadable(QStringLiteral("the header names an unknown field \"%1\"").arg(trimmed));
        if (position[size_t(field)] >= 0)
            Unreadable(QStringLiteral("the header names the field \"%1\" twice").arg(trimmed));
        position[size_t(field)] = int(i);
    }
    // Fields the header lacks get positions after its items, in definition order, and their names
    // are added to the header so a save writes them. With the header "URL|TITLE", URL keeps 0,
    // TITLE 1, PAGE_RANK gets 2, and so on.
    int next = int(headerItems.size());
    for (size_t f = 0; f < m_fields.size(); ++f) {
        if (position[f] >= 0)
            continue;
        position[f] = next++;
        if (!m_header.isEmpty())
            m_header += u'|';
        m_header += m_fields[f].name;
    }
    m_position = std::move(position);
    if (m_header.size() > kMaxLineLength) {
        // Long type texts leave no room for the added names: write names only.
        QStringList names(next);
        // Every position below next is filled: each header item named a distinct known field, and
        // each added field took the next free position.
        for (size_t f = 0; f < m_fields.size(); ++f)
            names[m_position[f]] = m_fields[f].name;
        m_header = names.join(u'|');
    }
}

QString DirectoryTable::HeaderLine() const
{
    return m_header;
}

const DirectoryTable::Item* DirectoryTable::ItemAt(int row, int field) const
{
    if (row < 0 || row >= RecordCount())
        throw Error(QStringLiteral("Record %1 does not exist").arg(row));
    if (field < 0 || field >= FieldCount())
        throw Error(QStringLiteral("Field %1 does not exist").arg(field));
    const Row& r = m_rows[size_t(row)];
    const auto position = quint32(m_position[size_t(field)]);
    // A row shorter than the field's position has no item for it, which the callers read as no
    // value.
    return position < r.itemCount ? &m_items[r.firstItem + position] : nullptr;
}

QString DirectoryTable::RawValue(const Item& item, int maxLength) const
{
    QString value;
    bool quoted;
    // Quotes are stripped and doubled quotes collapsed only when the trimmed item both starts and
    // ends with a quote; a"b keeps its quote as text, and ` "x""y" ` reads as x"y. The cut to
    // maxLength comes after decoding, so a longer value in the file comes back shortened.
    if (item.offset & kEdited) {
        const QString& raw = m_edits[item.offset & ~kEdited];
        const QChar* d = raw.constData();
        qsizetype n = raw.size();
        Trim(d, n);
        quoted = Unquote(d, n);
        value = QString(d, n);
    } else {
        const char* d = Bytes() + item.offset;
        qsizetype n = item.length;
        Trim(d, n);
        quoted = Unquote(d, n);
        value = m_bytesUtf8 ? QString::fromUtf8(d, n) : FromWindows1252(QByteArrayView(d, n));
    }
    if (quoted)
        CollapseQuotes(value);
    CutTo(value, maxLength);
    return value;
}

std::optional<qint64> DirectoryTable::RawInteger(const Item& item) const
{
    // The text is parsed as int, so anything outside the int range is no value; the qint64 return
    // only widens it.
    std::optional<int> value;
    if (item.offset & kEdited) {
        const QString& raw = m_edits[item.offset & ~kEdited];
        value = ParseInteger(raw.constData(), raw.size());
    } else {
        value = ParseInteger(Bytes() + item.offset, qsizetype(item.length));
    }
    if (!value)
        return std::nullopt;
    return *value;
}

std::optional<bool> DirectoryTable::RawBoolean(const Item& item) const
{
    if (item.offset & kEdited) {
        const QString& raw = m_edits[item.offset & ~kEdited];
        return ParseBoolean(raw.constData(), raw.size());
    }
    return ParseBoolean(Bytes() + item.offset, qsizetype(item.length));
}

QString DirectoryTable::AsText(int row, int field) const
{
    const Item* item = ItemAt(row, field);
    if (!item)
        return {};
    const FieldDef& def = m_fields[size_t(field)];
    switch (def.type) {
    case FieldType::String:
        return RawValue(*item, def.maxLength);
    // Integers come back normalised: " +007 " reads as "7", and "1.5" as empty text.
    case FieldType::Integer: {
        const std::optional<qint64> value = RawInteger(*item);
        return value ? QString::number(*value) : QString();
    }
    // Booleans go through ParseBoolean, so a stored "2" reads as "True".
    case FieldType::Boolean: {
        const std::optional<bool> value = RawBoolean(*item);
        if (!value)
            return {};
        return *value ? QStringLiteral("True") : QStringLiteral("False");
    }
    }
    return {};
}

std::optional<int> DirectoryTable::AsInteger(int row, int field) const
{
    const Item* item = ItemAt(row, field);
    if (!item)
        return std::nullopt;
    // A boolean field read as an integer gives 1 or 0; any other field is parsed as an integer.
    if (m_fields[size_t(field)].type == FieldType::Boolean) {
        const std::optional<bool> value = RawBoolean(*item);
        return value ? std::optional<int>(*value ? 1 : 0) : std::nullopt;
    }
    const std::optional<qint64> value = RawInteger(*item);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

std::optional<bool> DirectoryTable::AsBoolean(int row, int field) const
{
    const Item* item = ItemAt(row, field);
    return item ? RawBoolean(*item) : std::nullopt;
}

DirectoryRecord DirectoryTable::Record(int row) const
{
    // Fields the definition lacks stay empty text or nullopt in the record.
    const auto text
        = [&](int i) { return m_recordFields[i] < 0 ? QString() : AsText(row, m_recordFields[i]); };
    DirectoryRecord record;
    record.title = text(Title);
    record.url = text(Url);
    if (m_recordFields[PageRank] >= 0)
        record.pageRank = AsInteger(row, m_recordFields[PageRank]);
    record.language = text(Language);
    if (m_recordFields[RequiresRegistration] >= 0)
        record.requiresRegistration = AsBoolean(row, m_recordFields[RequiresRegistration]);
    record.submitForm = text(SubmitForm);
    record.dirType = text(DirType);
    return record;
}

void DirectoryTable::SetField(int row, int field, const QString& value)
{
    if (!m_open)
        throw Error(QStringLiteral("The directory database is not open"));
    ItemAt(row, field); // checks both numbers
    const FieldDef& def = m_fields[size_t(field)];
    QString raw;
    const QString trimmed = value.trimmed();
    switch (def.type) {
    case FieldType::String: {
        // The untrimmed text is cut first and quoted afterwards, so the stored item may exceed
        // maxLength by its quotes and doubled quotes; reading strips them again.
        QString cut = value;
        CutTo(cut, def.maxLength);
        raw = QuotedIfNeeded(cut);
        break;
    }
    case FieldType::Integer:
        // Empty or blank text clears the item; otherwise the value is stored as canonical digits,
        // so " 007 " is stored as "7".
        if (!trimmed.isEmpty()) {
            const std::optional<int> number = ParseInteger(trimmed.constData(), trimmed.size());
            if (!number)
                throw Error(
                    QStringLiteral("\"%1\" is not a valid integer value for %2").arg(value, def.name));
            raw = QString::number(*number);
        }
        break;
    case FieldType::Boolean:
        if (trimmed.isEmpty())
            break;
        // "True" and "False" in any letter case become "1" and "0"; any integer is stored as "1"
        // when non-zero, so "5" stores "1".
        if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0) {
            raw = QStringLiteral("1");
        } else if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0) {
            raw = QStringLiteral("0");
        } else {
            const std::optional<int> number = ParseInteger(trimmed.constData(), trimmed.size());
            if (!number)
                throw Error(
                    QStringLiteral("\"%1\" is not a valid boolean value for %2").arg(value, def.name));
            raw = *number ? QStringLiteral("1") : QStringLiteral("0");
        }
        break;
    }
    // The length check runs before the item is replaced, so a refused value leaves the row and
    // m_changed untouched.
    CheckLineLength(row, m_position[size_t(field)], &raw);
    SetRawItem(row, m_position[size_t(field)], raw);
    m_changed = true;
}

void DirectoryTable::CheckLineLength(int row, int position, const QString* raw) const
{
    // A record the limit would refuse on the next load is refused now, so a
    // save never makes the file unreadable. Bytes bound UTF-16 units from
    // above, so the exact count is needed only near the limit.
    const Row& r = m_rows[size_t(row)];
    // A value beyond the row's last item lengthens the row to that position with empty items: with
    // 3 items and position 5 the row has 6 items and 5 bars.
    const auto count = raw ? std::max(r.itemCount, quint32(position) + 1) : r.itemCount;
    // An item left open at the end of the file gets its closing quote on
    // save as soon as anything follows it: an item after it, or a record.
    const bool closes = r.unclosed && (!raw || quint32(position) + 1 != r.itemCount);
    // The first pass counts bytes, an upper bound; only UTF-8 rows over the limit get a second
    // pass counting UTF-16 units exactly. Windows-1252 bytes are exact, so that loop stops after
    // one pass. Edited items always count by their QString length.
    for (const bool exact : { false, true }) {
        // One bar between each pair of items, the new raw text, and the closing quote when one
        // will be added.
        qsizetype length = qsizetype(count) - 1 + (raw ? raw->size() : 0) + (closes ? 1 : 0);
        for (quint32 i = 0; i < r.itemCount; ++i) {
            if (raw && i == quint32(position))
                continue;
            const Item& item = m_items[r.firstItem + i];
            if (item.offset & kEdited)
                length += m_edits[item.offset & ~kEdited].size();
            else
                length += exact && m_bytesUtf8 ? Utf16Units(Bytes() + item.offset, item.length) : item.length;
        }
        if (length <= kMaxLineLength)
            return;
        if (!m_bytesUtf8)
            break;
    }
    throw Error(QStringLiteral("A record of the directory database %1 would be longer than %2 characters")
                    .arg(Native(m_path))
                    .arg(kMaxLineLength));
}

// Both go through SetField on the current row, so the same length check and canonical storage
// apply; nullopt clears the item.
void DirectoryTable::SetInteger(QStringView field, std::optional<int> value)
{
    SetField(field, value ? QString::number(*value) : QString());
}

void DirectoryTable::SetBoolean(QStringView field, std::optional<bool> value)
{
    SetField(field, value ? (*value ? QStringLiteral("1") : QStringLiteral("0")) : QString());
}

void DirectoryTable::SetRawItem(int row, int position, const QString& raw)
{
    Row& r = m_rows[size_t(row)];
    const auto wanted = quint32(position);
    if (wanted >= r.itemCount) {
        // A short row grows: its items move to the end with room for the new one.
        const auto first = quint32(m_items.size());
        for (quint32 i = 0; i < r.itemCount; ++i) {
            const Item copy = m_items[r.firstItem + i];
            m_items.push_back(copy);
        }
        m_items.resize(first + wanted + 1);
        r.firstItem = first;
        r.itemCount = wanted + 1;
    }
    Item& item = m_items[r.firstItem + wanted];
    // An item already edited reuses its slot in m_edits; a file item becomes an edit by holding
    // kEdited and the new slot's index in its offset.
    if (item.offset & kEdited) {
        m_edits[item.offset & ~kEdited] = raw;
    } else {
        item = { kEdited | quint32(m_edits.size()), 0 };
        m_edits.push_back(raw);
    }
    // Marks the row to be rebuilt item by item on save instead of copied as read.
    r.edited = true;
}

void DirectoryTable::Delete()
{
    if (!m_open)
        throw Error(QStringLiteral("The directory database is not open"));
    // Current() throws when there is no current row. The row's items stay in m_items unused.
    m_rows.erase(m_rows.begin() + Current());
    // The index is kept, so the next row moves into it; deleting the last row steps back one, and
    // deleting the only row leaves 0 on an empty table.
    if (m_current >= RecordCount() && m_current > 0)
        --m_current;
    m_changed = true;
}

void DirectoryTable::Append()
{
    if (!m_open)
        throw Error(QStringLiteral("The directory database is not open"));
    // The row that ended the file in an open quote gets its closing quote once a row follows it,
    // so it is checked, with nothing replaced, before the new row is added.
    if (!m_rows.empty() && m_rows.back().unclosed)
        CheckLineLength(RecordCount() - 1, -1, nullptr);
    // Every item is present, so a row left empty still writes a line.
    Row row;
    row.firstItem = quint32(m_items.size());
    row.itemCount = quint32(FieldCount());
    row.edited = true;
    // Default items read as empty text; the row is marked edited, so it is built from its items on
    // save and its line offset is never used.
    m_items.resize(m_items.size() + m_fields.size());
    m_rows.push_back(row);
    m_current = RecordCount() - 1;
    m_changed = true;
}

void DirectoryTable::AppendRecord(const DirectoryRecord& record)
{
    // Each SetField below may throw after Append; the new row then stays in place with the values
    // set so far.
    Append();
    const int row = m_current;
    const auto set = [&](int i, const QString& value) {
        if (m_recordFields[i] >= 0)
            SetField(row, m_recordFields[i], value);
    };
    set(Title, record.title);
    set(Url, record.url);
    set(PageRank, record.pageRank ? QString::number(*record.pageRank) : QString());
    set(Language, record.language);
    set(RequiresRegistration,
        record.requiresRegistration
            ? (*record.requiresRegistration ? QStringLiteral("1") : QStringLiteral("0"))
            : QString());
    set(SubmitForm, record.submitForm);
    set(DirType, record.dirType);
}

QByteArray DirectoryTable::Serialise(TextEncoding target) const
{
    // Every target except Ansi is built as UTF-8 with its mark; a UTF-16 target is encoded from
    // that text at the end.
    const bool unicode = target != TextEncoding::Ansi;
    const bool widen = unicode && !m_bytesUtf8; // Windows-1252 bytes must become UTF-8
    QByteArray out;
    out.reserve(m_size + qsizetype(m_rows.size()) * 2 + m_header.size() + 16);
    if (unicode)
        out += "\xEF\xBB\xBF";
    // Through SaveEncoding, an Ansi target occurs only when the buffer holds Windows-1252, so its
    // bytes are copied as read; for a Unicode target Windows-1252 bytes are widened and UTF-8
    // bytes copied unchanged.
    const auto appendRaw = [&](quint32 offset, quint32 length) {
        const QByteArrayView raw(Bytes() + offset, length);
        if (widen)
            out += FromWindows1252(raw).toUtf8();
        else
            out += raw;
    };
    const auto appendText
        = [&](const QString& text) { out += unicode ? text.toUtf8() : ToWindows1252(text); };

    // The header is always written, even for a table opened from a missing or empty file.
    appendText(m_header);
    out += "\r\n";
    // Each row ends in CR LF whatever breaks the file used, except a last row still in an open
    // quote, which is left without one.
    for (const Row& row : m_rows) {
        bool unclosed = row.unclosed;
        // An unedited row is copied as one stretch, keeping its spacing and quoting byte for byte.
        if (!row.edited) {
            appendRaw(row.lineOffset, row.lineLength);
        } else {
            unclosed = false;
            for (quint32 i = 0; i < row.itemCount; ++i) {
                if (i > 0) {
                    // Only an item that ended the file can be open; what now
                    // follows it must not fall inside its quote.
                    if (unclosed)
                        out += '"';
                    unclosed = false;
                    out += '|';
                }
                const Item& item = m_items[row.firstItem + i];
                if (item.offset & kEdited) {
                    appendText(m_edits[item.offset & ~kEdited]);
                } else {
                    const qsizetype itemStart = out.size();
                    appendRaw(item.offset, item.length);
                    // Counted on the bytes just written; an odd count marks the item as still open
                    // when the next bar or the line end comes.
                    unclosed = std::count(out.cbegin() + itemStart, out.cend(), '"') % 2 != 0;
                }
            }
        }
        // A quote left open at the end of the file runs over whatever follows:
        // the last row stays as it was read, any other is closed.
        if (unclosed && &row == &m_rows.back())
            continue;
        if (unclosed)
            out += '"';
        out += "\r\n";
    }
    // The three-byte UTF-8 mark is dropped, and EncodeText produces the UTF-16 target from the
    // rest.
    if (target == TextEncoding::Utf16LE || target == TextEncoding::Utf16BE)
        return EncodeText(QString::fromUtf8(QByteArrayView(out).sliced(3)), target);
    return out;
}

TextEncoding DirectoryTable::SaveEncoding() const
{
    if (m_encoding != TextEncoding::Ansi)
        return m_encoding;
    // No lost text: a value the code page cannot hold moves the file to UTF-8.
    if (!FitsWindows1252(m_header))
        return TextEncoding::Utf8;
    // Only edited items can hold new text; unedited items came from Windows-1252 bytes and always
    // fit. One character the code page cannot hold, anywhere, moves the whole file to UTF-8.
    for (const Row& row : m_rows) {
        if (!row.edited)
            continue;
        for (quint32 i = 0; i < row.itemCount; ++i) {
            const Item& item = m_items[row.firstItem + i];
            if ((item.offset & kEdited) && !FitsWindows1252(m_edits[item.offset & ~kEdited]))
                return TextEncoding::Utf8;
        }
    }
    return TextEncoding::Ansi;
}

QByteArray DirectoryTable::FileBytes() const
{
    // Uses the same encoding choice as Flush, so the bytes match what Flush would write.
    return Serialise(SaveEncoding());
}

void DirectoryTable::Flush()
{
    if (!m_open || !m_changed)
        return;
    // m_encoding follows the written file only after AtomicSave returns; a throw leaves it,
    // m_changed and the buffer as they were. The buffer keeps its old encoding, which later saves
    // widen as needed.
    const TextEncoding target = SaveEncoding();
    AtomicSave(m_path, Serialise(target),
        QStringLiteral("The directory database %1 cannot be written").arg(Native(m_path)));
    m_encoding = target;
    m_changed = false;
}

void DirectoryTable::Close()
{
    // A throw from Flush skips the reset, so the table stays open with its changes.
    if (m_changed)
        Flush();
    Reset();
    m_open = false;
    m_path.clear();
}

void DirectoryTable::AppendToFile(const QString& path, const DirectoryRecord& record)
{
    // Read, change and rewrite under the lock, so two programs adding a
    // record at once keep both.
    const FileLock lock(
        path, QStringLiteral("The directory database %1 cannot be written").arg(Native(path)));
    // A table with the default definition; a missing file opens empty, so the first append creates
    // the file with the definition's header. The lock lives until the function returns, after the
    // flush.
    DirectoryTable table;
    table.Open(path);
    table.AppendRecord(record);
    table.Flush();
}

} // namespace velmora
