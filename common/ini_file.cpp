#include "ini_file.h"

#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "atomic_save.h"
#include "error.h"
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

struct Line
{
    QString text; // as it stands in the file
    qsizetype eq = -1; // position of '=' in an entry, -1 in any other line
    bool deleted = false;

    QStringView key() const { return TrimBlanks(QStringView(text).first(eq)); }
    QStringView value() const { return TrimBlanks(QStringView(text).sliced(eq + 1)); }
};

struct Section
{
    QString name; // as written between the brackets
    QString header; // the header line as it stands; empty for the lines before any section
    bool hasHeader = false;
    bool erased = false;
    std::vector<Line> lines;
    std::vector<QString> tail; // blank lines closing the section; new keys go before them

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

    static bool Matches(const Line& l, const QString& foldedKey)
    {
        return l.eq >= 0 && !l.deleted && l.key().compare(foldedKey, Qt::CaseInsensitive) == 0;
    }
};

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
    TextEncoding encoding = TextEncoding::Ansi;
    std::vector<std::unique_ptr<Section>> sections; // [0] holds the lines before the first header
    QHash<QString, Section*> byName; // folded name -> first section of that name
    int batchDepth = 0;
    bool dirty = false;

    void load()
    {
        sections.clear();
        byName.clear();
        dirty = false;
        const QByteArray bytes = ReadWholeFile(path, &exists);
        const QString text = DecodeText(bytes, &encoding);

        sections.push_back(std::make_unique<Section>());
        Section* current = sections.back().get();
        const QStringView all(text);
        const qsizetype n = all.size();
        qsizetype start = 0;
        while (start < n) {
            qsizetype end = start;
            while (end < n && all[end] != u'\r' && all[end] != u'\n')
                ++end;
            addLine(all.sliced(start, end - start), current);
            if (end < n && all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n')
                ++end;
            start = end + 1;
        }
        for (auto& s : sections)
            moveBlankTail(*s);
    }

    void addLine(QStringView line, Section*& current)
    {
        const QStringView t = TrimBlanks(line);
        if (t.startsWith(u'[')) {
            const qsizetype close = t.lastIndexOf(u']');
            if (close > 0) {
                auto s = std::make_unique<Section>();
                s->name = TrimBlanks(t.sliced(1, close - 1)).toString();
                s->header = line.toString();
                s->hasHeader = true;
                current = s.get();
                const QString folded = s->name.toCaseFolded();
                if (!byName.contains(folded)) // a repeated section is kept but not read
                    byName.insert(folded, current);
                sections.push_back(std::move(s));
                return;
            }
        }
        Line l;
        l.text = line.toString();
        if (!t.startsWith(u';'))
            l.eq = l.text.indexOf(u'=');
        current->lines.push_back(std::move(l));
    }

    static void moveBlankTail(Section& s)
    {
        qsizetype keep = qsizetype(s.lines.size());
        while (keep > 0 && s.lines[size_t(keep - 1)].eq < 0
            && TrimBlanks(s.lines[size_t(keep - 1)].text).isEmpty())
            --keep;
        for (qsizetype i = keep; i < qsizetype(s.lines.size()); ++i)
            s.tail.push_back(s.lines[size_t(i)].text);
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

    const Section* section(const QString& name) const { return byName.value(Fold(name), nullptr); }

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

    void changed()
    {
        dirty = true;
        if (batchDepth == 0)
            save();
    }

    QString serialize() const
    {
        QString out;
        qsizetype size = 0;
        for (const auto& s : sections) {
            if (s->erased)
                continue;
            size += s->header.size() + 2;
            for (const Line& l : s->lines)
                size += l.text.size() + 2;
        }
        out.reserve(size + 64);
        const QLatin1String crlf("\r\n");
        for (const auto& s : sections) {
            if (s->erased)
                continue;
            if (s->hasHeader)
                out += s->header + crlf;
            for (const Line& l : s->lines)
                if (!l.deleted)
                    out += l.text + crlf;
            for (const QString& t : s->tail)
                out += t + crlf;
        }
        return out;
    }

    void save()
    {
        try {
            AtomicSave(
                path, EncodeText(serialize(), encoding), QStringLiteral("Unable to write to ") + fullPath);
        } catch (...) {
            // Show the file as it is, not the write that never reached it.
            load();
            throw;
        }
        exists = true;
        dirty = false;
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
    const QString sectionName = TrimBlanks(OneLine(section)).toString();
    const QString k = TrimBlanks(OneLine(key)).toString();
    const QString v = OneLine(value);
    d->noteText(sectionName);
    d->noteText(k);
    d->noteText(v);

    Section* s = const_cast<Section*>(d->section(sectionName));
    if (!s) {
        auto fresh = std::make_unique<Section>();
        fresh->name = sectionName;
        fresh->header = u'[' + sectionName + u']';
        fresh->hasHeader = true;
        s = fresh.get();
        d->byName.insert(sectionName.toCaseFolded(), s);
        d->sections.push_back(std::move(fresh));
    }
    const QString folded = k.toCaseFolded();
    const qsizetype at = s->findIndex(folded);
    if (at >= 0) {
        Line& l = s->lines[size_t(at)];
        const QString written = l.key().toString();
        l.text = written + u'=' + v;
        l.eq = written.size();
    } else {
        Line l;
        l.text = k + u'=' + v;
        l.eq = k.size();
        s->lines.push_back(std::move(l));
        if (s->indexed)
            s->index.insert(folded, qsizetype(s->lines.size()) - 1);
    }
    d->changed();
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
    Section* s = const_cast<Section*>(d->section(section));
    if (!s)
        return;
    const QString folded = Fold(key);
    const qsizetype at = s->findIndex(folded);
    if (at < 0)
        return;
    s->lines[size_t(at)].deleted = true;
    if (s->indexed)
        s->index.remove(folded);
    if (!s->indexed || s->duplicates) {
        // Every line of the key goes, so no older copy resurfaces.
        for (size_t i = size_t(at) + 1; i < s->lines.size(); ++i)
            if (Section::Matches(s->lines[i], folded))
                s->lines[i].deleted = true;
    }
    d->changed();
}

void IniFile::EraseSection(const QString& section)
{
    const QString folded = Fold(section);
    bool any = false;
    for (auto& s : d->sections) {
        if (s->hasHeader && !s->erased && s->name.toCaseFolded() == folded) {
            s->erased = true;
            any = true;
        }
    }
    if (!any)
        return;
    d->reindexNames();
    d->changed();
}

void IniFile::BeginBatch()
{
    ++d->batchDepth;
}

void IniFile::EndBatch()
{
    if (d->batchDepth == 0)
        return;
    if (--d->batchDepth == 0 && d->dirty)
        d->save();
}

void IniFile::AbortBatch()
{
    if (d->batchDepth == 0)
        return;
    if (--d->batchDepth == 0 && d->dirty)
        d->load();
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
