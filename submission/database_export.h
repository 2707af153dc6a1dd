// Exports of a directory database as HTML, XML or the database file itself.
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

class DirectoryTable;

enum class ExportFormat { Html, Xml, Csv };

// Colours are 0xRRGGBB.
struct ExportFont
{
    QString family;
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint32 colour = 0x000000;
};

enum class ExportAlignment { Left, Right, Center };

struct ExportColumn
{
    int field = 0; // DirectoryTable field number
    QString caption;
    int width = 64; // pixels
    ExportAlignment alignment = ExportAlignment::Left;
    quint32 background = 0xFFFFFF;
};

// What the grid looks like: the exports take its fonts, colours and columns.
struct ExportStyle
{
    ExportFont cellFont;
    ExportFont titleFont;
    quint32 titleBackground = 0xF0F0F0;
    QList<ExportColumn> columns;
};

// The grid as designed: Tahoma 8 pt black on white cells, a bold-free title
// row on the button face colour, and the seven columns with their built-in
// captions, widths and alignments.
ExportStyle DefaultExportStyle();

// The file type of the save dialog's type list (0 HTML, 1 XML, 2 CSV).
ExportFormat ExportFormatOfType(int typeIndex);
// "html", "xml" or "csv"; nothing else is accepted by ExportFormatFromName.
std::optional<ExportFormat> ExportFormatFromName(const QString& name);

// The documents, from the first record to the last in the table's order.
// Text is written in Windows-1252; characters it lacks become character
// references, so nothing is lost. Throw velmora::Error for a column that
// names no field.
QByteArray TableToHtml(const DirectoryTable& table, const ExportStyle& style);
QByteArray TableToXml(const DirectoryTable& table, const ExportStyle& style);
// Exactly what saving the table writes to its own file.
QByteArray TableToCsv(const DirectoryTable& table);

// Builds the whole export, then replaces `path` at once. Any failure throws
// velmora::Error and leaves no file, or the earlier file as it was.
void ExportTable(
    const DirectoryTable& table, ExportFormat format, const QString& path, const ExportStyle& style);

// A caption as an XML name: a letter Windows-1252 lacks gives its base
// letter ("Limbă" gives "Limba"), other characters a name cannot hold
// become "_", and a name that cannot start as it does gets "_" in front
// ("Submit Form" gives "Submit_Form").
QString XmlName(const QString& caption);

} // namespace velmora
