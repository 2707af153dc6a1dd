// Reading and writing INI files byte-exactly, under a lock.
#include "ini_file.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include "atomic_save.h"
#include "error.h"
#include "file_lock.h"
#include "guarded.h"
#include "text_encoding.h"

namespace velmora {

namespace {

constexpr qsizetype kMaxValueLength = 2047;

// Keys, values and section names are written on one line: each line break
// (CR LF counting as one) becomes a blank.
QString OneLine(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString Fold(QStringView name)
{
    return TrimBlanks(name).toString().toCaseFolded();
}

// Decimal, or hexadecimal after "0x"/"0X"; anything else is no number.
bool ParseInteger(QStringView s, int* out)
{
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        quint64 v = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            const int d = (c >= u'0' && c <= u'9') ? c - u'0'
                : (c >= u'a' && c <= u'f')         ? c - u'a' + 10
                : (c >= u'A' && c <= u'F')         ? c - u'A' + 10
                                                   : -1;
            if (d < 0)
                return false;
            v = v * 16 + quint64(d);
            if (v > 0xFFFFFFFFull)
                return false;
        }
        *out = int(quint32(v)); // eight hex digits wrap like a 32-bit register
        return true;
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        v = v * 10 + (s[i].unicode() - u'0');
        if (v > qint64(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    *out = int(v);
    return true;
}

enum class LineEnd : quint8 { None, CrLf, Lf, Cr };

struct Line
{
    QString text; // as it stands in the file (decoded)
    qsizetype eq = -1; // position of '=' in an entry, -1 in any other line
    bool deleted = false;
    // The line's bytes in the file as read, without its end; -1 once the
    // line is changed or when it is new. Unchanged lines are written back
    // from these bytes, so nothing a decoder would replace gets lost.
    qsizetype rawOffset = -1;
    qsizetype rawLength = 0;
    LineEnd end = LineEnd::None; // None: the file's last line had no end

    QStringView key() const { return TrimBlanks(QStringView(text).first(eq)); }
    QStringView value() const { return TrimBlanks(QStringView(text).sliced(eq + 1)); }
};

struct Section
{
    QString name; // as written between the brackets
    Line header; // the header line; unused for the lines before any section
    bool hasHeader = false;
    bool erased = false;
    std::vector<Line> lines;
    std::vector<Line> tail; // blank lines closing the section; new keys go before them

    // Folded key -> index of its first entry line, built on first use.
    mutable QHash<QString, qsizetype> index;
    mutable bool indexed = false;
    mutable bool duplicates = false;
    mutable int scans = 0;

    void buildIndex() const
    {
        if (indexed)
            return;
        index.reserve(qsizetype(lines.size()));
        for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
            const Line& l = lines[size_t(i)];
            if (l.eq < 0 || l.deleted)
                continue;
            const QString k = l.key().toString().toCaseFolded();
            if (index.contains(k))
                duplicates = true;
            else
                index.insert(k, i);
        }
        indexed = true;
    }

    // Index of the first entry line of the key, or -1.
    qsizetype findIndex(const QString& foldedKey) const
    {
        // A file opened for one key is scanned once instead of indexed; the
        // index pays off from the second lookup on.
        if (!indexed && ++scans == 1) {
            for (qsizetype i = 0; i < qsizetype(lines.size()); ++i)
                if (Matches(lines[size_t(i)], foldedKey))
                    return i;
            return -1;
        }
        buildIndex();
        return index.value(foldedKey, -1);
    }

    const Line* find(const QString& foldedKey) const
    {
        const qsizetype i = findIndex(foldedKey);
        return i < 0 ? nullptr : &lines[size_t(i)];
    }

    // Equal when the folded keys are, as in the index. Text with surrogates
    // is folded whole, as the index does: QString::toCaseFolded may turn a
    // lone surrogate into U+FFFD, which Qt's case-insensitive compare does not.
    static bool Matches(const Line& l, const QString& foldedKey)
    {
        if (l.eq < 0 || l.deleted)
            return false;
        const QStringView key = l.key();
        if (key.size() != foldedKey.size())
            return false;
        for (qsizetype i = 0; i < key.size(); ++i) {
            const QChar c = key[i];
            if (c.isSurrogate())
                return key.toString().toCaseFolded() == foldedKey;
            if (c.toCaseFolded() != foldedKey[i])
                return false;
        }
        return true;
    }
};

// One change of the file, kept until it is saved: a save under the lock
// reads the file again and replays these onto what another program wrote.
struct Change
{
    enum Kind : quint8 { Write, Delete, Erase } kind;
    QString section, key, value;
};

QString DecodeUtf16(const char* p, qsizetype units, bool littleEndian)
{
    QString text(units, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(
            littleEndian ? qFromLittleEndian<quint16>(p + 2 * i) : qFromBigEndian<quint16>(p + 2 * i));
    return text;
}

// Text in the file's encoding, without a byte-order mark.
void AppendEncoded(QByteArray& out, QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ansi:
        out += ToWindows1252(text);
        return;
    case TextEncoding::Utf8:
        out += text.toUtf8();
        return;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const qsizetype at = out.size();
        out.resize(at + 2 * text.size());
        char* p = out.data() + at;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const quint16 u = text[i].unicode();
            if (encoding == TextEncoding::Utf16LE)
                qToLittleEndian(u, p + 2 * i);
            else
                qToBigEndian(u, p + 2 * i);
        }
        return;
    }
    }
}

QStringView EndText(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return u"\r\n";
    case LineEnd::Lf:
        return u"\n";
    case LineEnd::Cr:
        return u"\r";
    case LineEnd::None:
        break;
    }
    return {};
}

QString Unquote(QStringView value)
{
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2);
    if (value.size() > kMaxValueLength)
        value = value.first(kMaxValueLength);
    return value.toString();
}

} // namespace

QStringView TrimBlanks(QStringView s)
{
    const auto blank = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f';
    };
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

struct IniFile::Impl
{
    QString path;
    QString fullPath;
    bool exists = false;
    QString readError; // why the file could not be read; empty when it was (or is missing)
    mutable bool readErrorLogged = false;
    QByteArray bytes; // the file as read; raw line positions point into it
    QByteArray onDisk; // what the file holds as far as this object knows
    TextEncoding readEncoding = TextEncoding::Ansi;
    TextEncoding encoding = TextEncoding::Ansi; // the encoding the next save writes
    QByteArray trailer; // the dangling last byte of an odd-length UTF-16 file
    LineEnd newLineEnd = LineEnd::CrLf; // for lines this object adds: the file's first line end
    std::vector<std::unique_ptr<Section>> sections; // [0] holds the lines before the first header
    QHash<QString, Section*> byName; // folded name -> first section of that name
    std::vector<Change> pending; // changes not yet saved
    int batchDepth = 0;

    QString writeFailure() const { return QStringLiteral("Unable to write to ") + fullPath; }

    // Reads the file; a failure leaves the bytes empty and says why.
    QByteArray read(QString* error, bool* fileExists) const
    {
        error->clear();
        const QFileInfo info(path);
        *fileExists = info.isFile();
        if (!info.exists())
            return {};
        if (info.isDir()) {
            *error = QStringLiteral("it is a folder");
            return {};
        }
        if (!info.isFile()) {
            *error = QStringLiteral("it is not a regular file");
            return {};
        }
        const auto tooLarge = [&] {
            *error = QStringLiteral("it is larger than %1 MB, the most an INI file may hold")
                         .arg(IniFile::kMaxFileSize / (1024 * 1024));
        };
        if (info.size() > IniFile::kMaxFileSize) {
            tooLarge();
            return {};
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return {};
        }
        // Read in blocks up to one byte more than allowed, which tells a file
        // that grew meanwhile: asking for the whole limit at once would set
        // aside 64 MB for every small file.
        QByteArray data;
        data.reserve(qsizetype(info.size()) + 1);
        char block[64 * 1024];
        for (;;) {
            const qint64 got = file.read(block, sizeof block);
            if (got < 0) {
                *error = file.errorString();
                return {};
            }
            if (got == 0)
                return data;
            data.append(block, qsizetype(got));
            if (data.size() > IniFile::kMaxFileSize) {
                tooLarge();
                return {};
            }
        }
    }

    void load()
    {
        bool fileExists = false;
        QString error;
        const QByteArray data = read(&error, &fileExists);
        exists = fileExists;
        readError = error;
        readErrorLogged = false;
        parse(data);
    }

    void parse(const QByteArray& data)
    {
        sections.clear();
        byName.clear();
        bytes = data;
        onDisk = data;
        trailer.clear();
        newLineEnd = LineEnd::None;
        readEncoding = DetectBom(bytes);
        encoding = readEncoding;

        sections.push_back(std::make_unique<Section>());
        Section* current = sections.back().get();
        const char* p = bytes.constData();
        const qsizetype bom = BomLength(readEncoding);
        if (readEncoding == TextEncoding::Utf16LE || readEncoding == TextEncoding::Utf16BE) {
            const bool le = readEncoding == TextEncoding::Utf16LE;
            const auto unit = [&](qsizetype i) {
                return le ? qFromLittleEndian<quint16>(p + bom + 2 * i)
                          : qFromBigEndian<quint16>(p + bom + 2 * i);
            };
            const qsizetype n = (bytes.size() - bom) / 2;
            if ((bytes.size() - bom) % 2)
                trailer = bytes.right(1);
            qsizetype start = 0;
            while (start < n) {
                qsizetype end = start;
                while (end < n && unit(end) != u'\r' && unit(end) != u'\n')
                    ++end;
                const LineEnd kind = endAt(end, n, [&](qsizetype i) { return unit(i); });
                addLine(DecodeUtf16(p + bom + 2 * start, end - start, le), bom + 2 * start, 2 * (end - start),
                    kind, current);
                start = end + (kind == LineEnd::CrLf ? 2 : kind == LineEnd::None ? 0 : 1);
                if (kind == LineEnd::None)
                    break;
            }
        } else {
            const bool utf8 = readEncoding == TextEncoding::Utf8;
            const qsizetype n = bytes.size();
            qsizetype start = bom;
            while (start < n) {
                qsizetype end = start;
                while (end < n && p[end] != '\r' && p[end] != '\n')
                    ++end;
                const LineEnd kind = endAt(end, n, [&](qsizetype i) { return char16_t(uchar(p[i])); });
                const QByteArrayView raw(p + start, end - start);
                addLine(
                    utf8 ? QString::fromUtf8(raw) : FromWindows1252(raw), start, end - start, kind, current);
                start = end + (kind == LineEnd::CrLf ? 2 : kind == LineEnd::None ? 0 : 1);
                if (kind == LineEnd::None)
                    break;
            }
        }
        if (newLineEnd == LineEnd::None)
            newLineEnd = LineEnd::CrLf;
        for (auto& s : sections)
            moveBlankTail(*s);
    }

    // The kind of line end at position `at` of `n` units.
    template <typename Unit> LineEnd endAt(qsizetype at, qsizetype n, Unit unit)
    {
        LineEnd kind = LineEnd::None;
        if (at < n)
            kind = unit(at) == u'\n'                    ? LineEnd::Lf
                : (at + 1 < n && unit(at + 1) == u'\n') ? LineEnd::CrLf
                                                        : LineEnd::Cr;
        if (newLineEnd == LineEnd::None && kind != LineEnd::None)
            newLineEnd = kind;
        return kind;
    }

    void addLine(QString text, qsizetype rawOffset, qsizetype rawLength, LineEnd end, Section*& current)
    {
        Line l;
        l.rawOffset = rawOffset;
        l.rawLength = rawLength;
        l.end = end;
        const QStringView t = TrimBlanks(text);
        if (t.startsWith(u'[')) {
            const qsizetype close = t.lastIndexOf(u']');
            if (close > 0) {
                auto s = std::make_unique<Section>();
                s->name = TrimBlanks(t.sliced(1, close - 1)).toString();
                l.text = std::move(text);
                s->header = std::move(l);
                s->hasHeader = true;
                current = s.get();
                const QString folded = s->name.toCaseFolded();
                if (!byName.contains(folded)) // a repeated section is kept but not read
                    byName.insert(folded, current);
                sections.push_back(std::move(s));
                return;
            }
        }
        if (!t.startsWith(u';'))
            l.eq = text.indexOf(u'=');
        l.text = std::move(text);
        current->lines.push_back(std::move(l));
    }

    static void moveBlankTail(Section& s)
    {
        qsizetype keep = qsizetype(s.lines.size());
        while (keep > 0 && s.lines[size_t(keep - 1)].eq < 0
            && TrimBlanks(s.lines[size_t(keep - 1)].text).isEmpty())
            --keep;
        for (qsizetype i = keep; i < qsizetype(s.lines.size()); ++i)
            s.tail.push_back(std::move(s.lines[size_t(i)]));
        s.lines.resize(size_t(keep));
    }

    void reindexNames()
    {
        byName.clear();
        for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
            Section* s = it->get();
            if (s->hasHeader && !s->erased)
                byName.insert(s->name.toCaseFolded(), s);
        }
    }

    // Reads see what could be read; a file that could not be read is logged
    // once and reads as empty, so every read gives its default.
    void noteRead() const
    {
        if (readError.isEmpty() || readErrorLogged)
            return;
        readErrorLogged = true;
        LogError(QStringLiteral("Unable to read %1: %2").arg(fullPath, readError));
    }

    const Section* section(const QString& name) const
    {
        noteRead();
        return byName.value(Fold(name), nullptr);
    }

    const Line* entry(const QString& sectionName, const QString& key) const
    {
        const Section* s = section(sectionName);
        return s ? s->find(Fold(key)) : nullptr;
    }

    void noteText(QStringView text)
    {
        // No lost text: an ANSI file that receives what ANSI cannot hold
        // becomes UTF-16LE at this write, so a batch ends the same way.
        if (encoding == TextEncoding::Ansi && !FitsWindows1252(text))
            encoding = TextEncoding::Utf16LE;
    }

    bool apply(const Change& c)
    {
        switch (c.kind) {
        case Change::Write:
            applyWrite(c.section, c.key, c.value);
            return true;
        case Change::Delete:
            return applyDelete(c.section, c.key);
        case Change::Erase:
            return applyErase(c.section);
        }
        return false;
    }

    Line newLine(QString text, qsizetype eq = -1) const
    {
        Line l;
        l.text = std::move(text);
        l.eq = eq;
        l.end = newLineEnd;
        return l;
    }

    void applyWrite(const QString& sectionName, const QString& k, const QString& v)
    {
        noteText(sectionName);
        noteText(k);
        noteText(v);
        Section* s = const_cast<Section*>(byName.value(sectionName.toCaseFolded(), nullptr));
        if (!s) {
            auto fresh = std::make_unique<Section>();
            fresh->name = sectionName;
            fresh->header = newLine(u'[' + sectionName + u']');
            fresh->hasHeader = true;
            s = fresh.get();
            byName.insert(sectionName.toCaseFolded(), s);
            sections.push_back(std::move(fresh));
        }
        const QString folded = k.toCaseFolded();
        const qsizetype at = s->findIndex(folded);
        if (at >= 0) {
            Line& l = s->lines[size_t(at)];
            const QString written = l.key().toString();
            l.text = written + u'=' + v;
            l.eq = written.size();
            l.rawOffset = -1;
        } else {
            s->lines.push_back(newLine(k + u'=' + v, k.size()));
            if (s->indexed)
                s->index.insert(folded, qsizetype(s->lines.size()) - 1);
        }
    }

    bool applyDelete(const QString& sectionName, const QString& key)
    {
        Section* s = const_cast<Section*>(byName.value(Fold(sectionName), nullptr));
        if (!s)
            return false;
        const QString folded = Fold(key);
        const qsizetype at = s->findIndex(folded);
        if (at < 0)
            return false;
        s->lines[size_t(at)].deleted = true;
        if (s->indexed)
            s->index.remove(folded);
        if (!s->indexed || s->duplicates) {
            // Every line of the key goes, so no older copy resurfaces.
            for (size_t i = size_t(at) + 1; i < s->lines.size(); ++i)
                if (Section::Matches(s->lines[i], folded))
                    s->lines[i].deleted = true;
        }
        return true;
    }

    bool applyErase(const QString& sectionName)
    {
        const QString folded = Fold(sectionName);
        bool any = false;
        for (auto& s : sections) {
            if (s->hasHeader && !s->erased && s->name.toCaseFolded() == folded) {
                s->erased = true;
                any = true;
            }
        }
        if (any)
            reindexNames();
        return any;
    }

    void record(Change change)
    {
        if (!apply(change))
            return;
        pending.push_back(std::move(change));
        if (batchDepth == 0)
            save();
    }

    QByteArray serialize() const
    {
        // Unchanged lines go out as they were read, byte for byte, unless the
        // whole file moves to another encoding.
        const bool raw = encoding == readEncoding;
        QByteArray out;
        out.reserve(bytes.size() + 256);
        if (raw)
            out += bytes.first(BomLength(readEncoding));
        else
            out += EncodeText(QStringView(), encoding);
        bool needEnd = false; // the line written last had no end, and another follows
        const auto put = [&](const Line& l) {
            if (l.deleted)
                return;
            if (needEnd)
                AppendEncoded(out, EndText(newLineEnd), encoding);
            if (raw && l.rawOffset >= 0)
                out += QByteArrayView(bytes).sliced(l.rawOffset, l.rawLength);
            else
                AppendEncoded(out, l.text, encoding);
            AppendEncoded(out, EndText(l.end), encoding);
            needEnd = l.end == LineEnd::None;
        };
        for (const auto& s : sections) {
            if (s->erased)
                continue;
            if (s->hasHeader)
                put(s->header);
            for (const Line& l : s->lines)
                put(l);
            for (const Line& l : s->tail)
                put(l);
        }
        if (raw)
            out += trailer;
        return out;
    }

    // Saves the pending changes: under the lock, the file is read again and,
    // when another program changed it meanwhile, the changes are replayed
    // onto its new content. A file that cannot be read is never replaced.
    void save()
    {
        try {
            const FileLock lock(path, writeFailure());
            bool fileExists = false;
            QString error;
            const QByteArray now = read(&error, &fileExists);
            if (!error.isEmpty())
                throw Error(writeFailure()
                    + QStringLiteral(": the file cannot be read (%1), so it was left as it is").arg(error));
            if (now != onDisk) {
                parse(now);
                for (const Change& c : pending)
                    apply(c);
            }
            const QByteArray out = serialize();
            AtomicSave(path, out, writeFailure());
            onDisk = out;
        } catch (...) {
            // Show the file as it is, not the writes that never reached it.
            pending.clear();
            load();
            throw;
        }
        pending.clear();
        exists = true;
        readError.clear();
    }
};

IniFile::IniFile(const QString& path)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    d->load();
}

IniFile::~IniFile() = default;

const QString& IniFile::path() const
{
    return d->path;
}

bool IniFile::exists() const
{
    return d->exists;
}

const QString& IniFile::readError() const
{
    return d->readError;
}

void IniFile::CheckReadable() const
{
    if (!d->readError.isEmpty())
        throw Error(QStringLiteral("Unable to read %1: %2").arg(d->fullPath, d->readError));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* l = d->entry(section, key);
    return l ? Unquote(l->value()) : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const Line* l = d->entry(section, key);
    if (!l)
        return def;
    int v = 0;
    return ParseInteger(Unquote(l->value()), &v) ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const QString& section) const
{
    return d->section(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return d->entry(section, key) != nullptr;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const auto& [key, value] : ReadSectionValues(section))
        keys.append(key);
    return keys;
}

QList<std::pair<QString, QString>> IniFile::ReadSectionValues(const QString& section) const
{
    QList<std::pair<QString, QString>> out;
    const Section* s = d->section(section);
    if (!s)
        return out;
    s->buildIndex();
    for (qsizetype i = 0; i < qsizetype(s->lines.size()); ++i) {
        const Line& l = s->lines[size_t(i)];
        if (l.eq < 0 || l.deleted)
            continue;
        // A repeated key is read from its first line only.
        if (s->duplicates && s->index.value(l.key().toString().toCaseFolded(), -1) != i)
            continue;
        out.append({ l.key().toString(), Unquote(l.value()) });
    }
    return out;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString k = TrimBlanks(key).toString();
    // A key that would read back as a header, a comment or another key, or
    // that would break its line, could never be found again.
    if (k.startsWith(u'[') || k.startsWith(u';') || k.contains(u'=') || k.contains(u'\r')
        || k.contains(u'\n'))
        throw Error(d->writeFailure()
            + QStringLiteral(
                ": the key \"%1\" cannot be stored in an INI file (a key may not start with \"[\" "
                "or \";\", nor hold \"=\" or a line break)")
                  .arg(key));
    // A section name with a line break would be stored under another name.
    if (section.contains(u'\r') || section.contains(u'\n'))
        throw Error(d->writeFailure()
            + QStringLiteral(": the section \"%1\" cannot be stored in an INI file (a section name may not "
                             "hold a line break)")
                  .arg(section));
    d->record({ Change::Write, TrimBlanks(section).toString(), k, OneLine(value) });
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    d->record({ Change::Delete, section, key, {} });
}

void IniFile::EraseSection(const QString& section)
{
    d->record({ Change::Erase, section, {}, {} });
}

void IniFile::BeginBatch()
{
    ++d->batchDepth;
}

void IniFile::EndBatch()
{
    if (d->batchDepth == 0)
        return;
    if (--d->batchDepth == 0 && !d->pending.empty())
        d->save();
}

void IniFile::AbortBatch()
{
    if (d->batchDepth == 0)
        return;
    if (--d->batchDepth == 0 && !d->pending.empty()) {
        d->pending.clear();
        d->load();
    }
}

IniBatch::~IniBatch()
{
    if (!m_done)
        m_file.AbortBatch();
}

void IniBatch::commit()
{
    if (m_done)
        return;
    m_done = true;
    m_file.EndBatch();
}

QString IniReadString(const QString& path, const QString& section, const QString& key, const QString& def)
{
    return IniFile(path).ReadString(section, key, def);
}

int IniReadInteger(const QString& path, const QString& section, const QString& key, int def)
{
    return IniFile(path).ReadInteger(section, key, def);
}

bool IniReadBool(const QString& path, const QString& section, const QString& key, bool def)
{
    return IniFile(path).ReadBool(section, key, def);
}

void IniWriteString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    IniFile(path).WriteString(section, key, value);
}

} // namespace velmora
