// Exports of a directory database as HTML, XML or the database file itself.
#include "database_export.h"

#include <cstdlib>
#include <optional>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/streamed_save.h"
#include "common/text_encoding.h"
#include "submission/directory_table.h"

namespace velmora {

namespace {

// Masks to the low 24 bits and pads to six upper-case hex digits, so 0x1ABCDEF gives "ABCDEF" and
// 0xFF gives "0000FF".
QString Hex(quint32 colour)
{
    return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Left breaks out to the final return, so a value outside the three enumerators also gives "left".
QString AlignmentName(ExportAlignment alignment)
{
    switch (alignment) {
    case ExportAlignment::Right:
        return QStringLiteral("right");
    case ExportAlignment::Center:
        return QStringLiteral("center");
    case ExportAlignment::Left:
        break;
    }
    return QStringLiteral("left");
}

// Markup text for a Windows-1252 file: the listed characters and everything
// the code page lacks become references.
QString Escape(QStringView text, bool quote, bool xml)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The three markup characters are always replaced, and a double quote is replaced only
        // when `quote` is set, because only a quoted attribute value needs it.
        switch (ch.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            continue;
        case u'<':
            out += QLatin1String("&lt;");
            continue;
        case u'>':
            out += QLatin1String("&gt;");
            continue;
        case u'"':
            if (quote) {
                out += QLatin1String("&quot;");
                continue;
            }
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            // An XML reader turns these into blanks inside an attribute.
            if (xml) {
                out += QStringLiteral("&#%1;").arg(ch.unicode());
                continue;
            }
            break;
        default:
            break;
        }
        // A valid surrogate pair is joined into one code point and the index steps past its low
        // half; a lone surrogate becomes U+FFFD.
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, text[++i]);
        else if (ch.isSurrogate())
            code = 0xFFFD;
        // XML 1.0 has no way to hold other control characters, nor U+FFFE
        // and U+FFFF, not even as references.
        if (xml && (code < 0x20 || code == 0xFFFE || code == 0xFFFF))
            code = 0xFFFD;
        // `kept` holds the character only for code points up to U+FFFF. For larger ones it holds
        // 0, which is never written, because such code points always take the reference branch. So
        // "ă" (U+0103) gives "&#259;", an emoji at U+1F600 gives "&#128512;", and in XML mode
        // U+0001 gives "&#65533;".
        const QChar kept(char16_t(code <= 0xFFFF ? code : 0));
        if (code < 0x80 || (code <= 0xFFFF && FitsWindows1252(QStringView(&kept, 1))))
            out += kept;
        else
            out += QStringLiteral("&#%1;").arg(quint32(code));
    }
    return out;
}

// Each declaration ends with "; " so it can go straight before the next property. Underline and
// strike-out share one TEXT-DECORATION, because a second TEXT-DECORATION would override the first
// in CSS.
QString FontStyle(const ExportFont& font)
{
    QString style;
    if (font.bold)
        style += QLatin1String("FONT-WEIGHT: bold; ");
    if (font.italic)
        style += QLatin1String("FONT-STYLE: italic; ");
    if (font.underline && font.strikeOut)
        style += QLatin1String("TEXT-DECORATION: underline line-through; ");
    else if (font.underline)
        style += QLatin1String("TEXT-DECORATION: underline; ");
    else if (font.strikeOut)
        style += QLatin1String("TEXT-DECORATION: line-through; ");
    return style;
}

// Maps a point size by thresholds to the HTML font sizes 1 to 7. A negative size counts by its
// magnitude, so 8 or -8 gives 1, 11 gives 3, 14 gives 4 and 40 gives 7.
int HtmlFontSize(int pointSize)
{
    const int size = std::abs(pointSize);
    if (size <= 8)
        return 1;
    if (size <= 10)
        return 2;
    if (size <= 12)
        return 3;
    if (size <= 17)
        return 4;
    if (size <= 23)
        return 5;
    if (size <= 35)
        return 6;
    return 7;
}

// Both writers call this before their first line, so a bad column throws before any chunk reaches
// the writer.
void CheckColumns(const DirectoryTable& table, const ExportStyle& style)
{
    for (const ExportColumn& column : style.columns)
        if (column.field < 0 || column.field >= table.FieldCount())
            throw Error(QStringLiteral("The export column \"%1\" names no field").arg(column.caption));
}

// String, and any value outside the enumerators, gives "String".
QString FieldTypeName(DirectoryTable::FieldType type)
{
    switch (type) {
    case DirectoryTable::FieldType::Integer:
        return QStringLiteral("Integer");
    case DirectoryTable::FieldType::Boolean:
        return QStringLiteral("Boolean");
    case DirectoryTable::FieldType::String:
        break;
    }
    return QStringLiteral("String");
}

// Only a letter or an underscore may start a name; IsNameChar adds digits, "-" and "." for the
// characters that follow, and neither accepts a colon.
bool IsNameStart(QChar ch)
{
    return ch.isLetter() || ch == u'_';
}

bool IsNameChar(QChar ch)
{
    return IsNameStart(ch) || ch.isDigit() || ch == u'-' || ch == u'.';
}

} // namespace

// Only the font families are set here. Sizes, colours and the title background come from the
// struct defaults: 8 pt, black, and 0xF0F0F0.
ExportStyle DefaultExportStyle()
{
    ExportStyle style;
    style.cellFont.family = QStringLiteral("Tahoma");
    style.titleFont.family = QStringLiteral("Tahoma");
    using F = DirectoryTable::Field;
    using A = ExportAlignment;
    style.columns = {
        { F::Title, QStringLiteral("TITLE"), 152, A::Left, 0xFFFFFF },
        { F::Url, QStringLiteral("URL"), 152, A::Left, 0xFFFFFF },
        { F::SubmitForm, QStringLiteral("Submit Form"), 152, A::Left, 0xFFFFFF },
        { F::PageRank, QStringLiteral("PR"), 31, A::Center, 0xFFFFFF },
        { F::Language, QStringLiteral("Language"), 58, A::Center, 0xFFFFFF },
        { F::DirType, QStringLiteral("Type"), 34, A::Center, 0xFFFFFF },
        { F::RequiresRegistration, QStringLiteral("Registration"), 70, A::Center, 0xFFFFFF },
    };
    return style;
}

// Any index other than 1 or 2, including a negative one, gives HTML.
ExportFormat ExportFormatOfType(int typeIndex)
{
    switch (typeIndex) {
    case 1:
        return ExportFormat::Xml;
    case 2:
        return ExportFormat::Csv;
    default:
        return ExportFormat::Html;
    }
}

// The match is case-sensitive, so "HTML" gives no format.
std::optional<ExportFormat> ExportFormatFromName(const QString& name)
{
    if (name == QLatin1String("html"))
        return ExportFormat::Html;
    if (name == QLatin1String("xml"))
        return ExportFormat::Xml;
    if (name == QLatin1String("csv"))
        return ExportFormat::Csv;
    return std::nullopt;
}

QString XmlName(const QString& caption)
{
    QString name;
    name.reserve(caption.size());
    for (const QChar ch : caption) {
        // The name stands in a Windows-1252 file as it is, so a letter the
        // code page lacks gives its base letter ("ă" gives "a") or "_".
        QChar kept = ch;
        // For a character outside the code page, the first character of its Unicode decomposition
        // is tried; "ă" decomposes to "a" plus a combining breve.
        if (!FitsWindows1252(QStringView(&kept, 1))) {
            const QString parts = ch.decomposition();
            kept = parts.isEmpty() ? QChar(u'_') : parts.front();
        }
        // The replacement is checked again, because a base character may still be outside the code
        // page or may not be a name character.
        if (!IsNameChar(kept) || !FitsWindows1252(QStringView(&kept, 1)))
            kept = u'_';
        name += kept;
    }
    // An empty caption gives "_", and "2nd" gives "_2nd".
    if (name.isEmpty() || !IsNameStart(name.front()))
        name.prepend(u'_');
    return name;
}

namespace {

// Each line goes out in Windows-1252 with its line end as soon as it is made,
// so a large table is never held as a whole document.
struct LineSink
{
    // Refers to the caller's writer, so a sink must not outlive the writer it was built with.
    const ChunkWriter& write;
    LineSink& operator<<(const QString& line)
    {
        // Every line gets CRLF after its bytes, so an empty QString writes just "\r\n".
        write(ToWindows1252(line));
        write("\r\n");
        return *this;
    }
};

void WriteHtml(const DirectoryTable& table, const ExportStyle& style, const ChunkWriter& write)
{
    CheckColumns(table, style);
    // Cell text lands in element content, so it is escaped without quote or XML handling.
    const auto text = [](QStringView t) { return Escape(t, false, false); };
    LineSink lines { write };
    lines << QStringLiteral("<html><head><title>Grid to HTML Export</title>")
          << QStringLiteral("<style type=text/css>");
    const ExportFont& cell = style.cellFont;
    // Builds one CSS class per column, named by its index (".Column0", ".Column1", ...). All
    // columns share the cell font and differ only in alignment and background.
    for (qsizetype i = 0; i < style.columns.size(); ++i) {
        const ExportColumn& column = style.columns[i];
        // Concatenated, not filled in: a family name may hold "%1".
        lines << QLatin1String(".Column") + QString::number(i) + QLatin1String(" {FONT-FAMILY: ")
                + text(cell.family) + QLatin1String("; FONT-SIZE: ") + QString::number(cell.pointSize)
                + QLatin1String("pt; ") + FontStyle(cell) + QLatin1String(" TEXT-ALIGN: ")
                + AlignmentName(column.alignment) + QLatin1String("; COLOR: #") + Hex(cell.colour)
                + QLatin1String("; BACKGROUND: #") + Hex(column.background) + QLatin1String(";}");
    }
    lines << QString() << QStringLiteral("</style>") << QStringLiteral("</head><body>") << QString();
    lines << QStringLiteral(R"(<table width="90%" border="1" cellspacing="0" cellpadding="0">)");

    const ExportFont& title = style.titleFont;
    QString row = QStringLiteral("<tr>");
    for (const ExportColumn& column : style.columns) {
        QString caption = text(column.caption);
        // The title tags nest with bold innermost and strike-out outermost, so bold plus underline
        // gives "<u><b>TITLE</b></u>".
        if (title.bold)
            caption = QLatin1String("<b>") + caption + QLatin1String("</b>");
        if (title.italic)
            caption = QLatin1String("<i>") + caption + QLatin1String("</i>");
        if (title.underline)
            caption = QLatin1String("<u>") + caption + QLatin1String("</u>");
        if (title.strikeOut)
            caption = QLatin1String("<s>") + caption + QLatin1String("</s>");
        // The font face sits in a double-quoted attribute, so it is escaped with `quote` set,
        // while the caption inside the element is not.
        row += QLatin1String("<th bgcolor=\"#") + Hex(style.titleBackground) + QLatin1String("\" align=\"")
            + AlignmentName(column.alignment) + QLatin1String("\"><font face=\"")
            + Escape(title.family, true, false) + QLatin1String("\" color=\"#") + Hex(title.colour)
            + QLatin1String("\" size=\"") + QString::number(HtmlFontSize(title.pointSize))
            + QLatin1String("\">") + caption + QLatin1String("</font></th>");
    }
    lines << row + QLatin1String("</tr>");

    // One line per record, in the table's record order, so memory holds only the current row.
    for (int record = 0; record < table.RecordCount(); ++record) {
        row = QStringLiteral("<tr>");
        for (qsizetype i = 0; i < style.columns.size(); ++i) {
            const QString value = table.AsText(record, style.columns[i].field);
            // An empty value becomes "&nbsp;" so that the cell is not left empty.
            row += QLatin1String("<td class=\"column") + QString::number(i) + QLatin1String("\">")
                + (value.isEmpty() ? QStringLiteral("&nbsp;") : text(value)) + QLatin1String("</td>");
        }
        lines << row + QLatin1String("</tr>");
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body></html>");
}

void WriteXml(const DirectoryTable& table, const ExportStyle& style, const ChunkWriter& write)
{
    CheckColumns(table, style);
    const auto attribute = [](QStringView t) { return Escape(t, true, true); };

    // Attribute names must be valid and distinct, even when captions are not.
    QStringList names;
    // A repeated name gets the first free suffix, counting from 2, so three "A" captions give "A",
    // "A_2" and "A_3". Each name is checked against every name taken before it.
    for (const ExportColumn& column : style.columns) {
        QString name = XmlName(column.caption);
        for (int n = 2; names.contains(name); ++n)
            name = XmlName(column.caption) + u'_' + QString::number(n);
        names << name;
    }

    LineSink lines { write };
    lines << QStringLiteral(R"(<?xml version="1.0" encoding="windows-1252" standalone="no"?>)")
          << QStringLiteral(R"(<DATAPACKET Version="1.0">)") << QStringLiteral("  <METADATA>")
          << QStringLiteral("    <FIELDS>");
    for (qsizetype i = 0; i < style.columns.size(); ++i) {
        const ExportColumn& column = style.columns[i];
        // The FIELD list keeps the column order, and a name's position here matches the attribute
        // order of every ROW below.
        lines << QLatin1String("      <FIELD ATTRNAME=\"") + attribute(names[i])
                + QLatin1String("\" FIELDTYPE=\"") + FieldTypeName(table.TypeOf(column.field))
                + QLatin1String("\" WIDTH=\"") + QString::number(column.width) + QLatin1String("\"/>");
    }
    lines << QStringLiteral("    </FIELDS>") << QStringLiteral("  </METADATA>")
          << QStringLiteral("  <ROWDATA>");
    // Each record becomes one ROW carrying every column as an attribute, empty values included.
    for (int record = 0; record < table.RecordCount(); ++record) {
        QString row = QStringLiteral("    <ROW");
        for (qsizetype i = 0; i < style.columns.size(); ++i)
            row += u' ' + names[i] + QLatin1String("=\"")
                + attribute(table.AsText(record, style.columns[i].field)) + u'"';
        lines << row + QLatin1String("/>");
    }
    lines << QStringLiteral("  </ROWDATA>") << QStringLiteral("</DATAPACKET>");
}

// Gathers every chunk into one array, so the TableTo functions return the whole document in
// memory, unlike the streamed file export.
QByteArray Collect(const std::function<void(const ChunkWriter&)>& produce)
{
    QByteArray out;
    produce([&out](QByteArrayView piece) { out.append(piece); });
    return out;
}

} // namespace

QByteArray TableToHtml(const DirectoryTable& table, const ExportStyle& style)
{
    return Collect([&](const ChunkWriter& write) { WriteHtml(table, style, write); });
}

QByteArray TableToXml(const DirectoryTable& table, const ExportStyle& style)
{
    return Collect([&](const ChunkWriter& write) { WriteXml(table, style, write); });
}

// The CSV export is the table's own file bytes, so no style or column check applies.
QByteArray TableToCsv(const DirectoryTable& table)
{
    return table.FileBytes();
}

void ExportTable(
    const DirectoryTable& table, ExportFormat format, const QString& path, const ExportStyle& style)
{
    // The failure text is built once and passed to whichever save the format picks.
    const QString failure = QStringLiteral("Unable to write the export %1").arg(path);
    switch (format) {
    case ExportFormat::Html:
        // HTML and XML are streamed to the save line by line, while CSV is first built in full by
        // TableToCsv.
        AtomicSaveStreamed(
            path, [&](const ChunkWriter& write) { WriteHtml(table, style, write); }, failure);
        return;
    case ExportFormat::Xml:
        AtomicSaveStreamed(
            path, [&](const ChunkWriter& write) { WriteXml(table, style, write); }, failure);
        return;
    case ExportFormat::Csv:
        AtomicSave(path, TableToCsv(table), failure);
        return;
    }
}

} // namespace velmora
