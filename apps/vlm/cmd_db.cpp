// vlm db check FILE | vlm db dump FILE | vlm db export --format html|xml|csv FILE OUT

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "common/printable_text.h"
#include "submission/database_export.h"
#include "submission/directory_table.h"
#include "vlm_command.h"

namespace {

using velmora::DirectoryTable;

// A JSON string literal; QJsonObject would sort the keys, and the dump keeps
// the definition order.
QString JsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString JsonValue(const DirectoryTable& table, int row, int field)
{
    switch (table.TypeOf(field)) {
    case DirectoryTable::FieldType::Integer: {
        const std::optional<int> value = table.AsInteger(row, field);
        return value ? QString::number(*value) : QStringLiteral("null");
    }
    case DirectoryTable::FieldType::Boolean: {
        const std::optional<bool> value = table.AsBoolean(row, field);
        return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    }
    case DirectoryTable::FieldType::String:
        break;
    }
    return JsonString(table.AsText(row, field));
}

const char kUsage[] = "db check FILE | db dump FILE | db export --format html|xml|csv FILE OUT";

int Export(const QStringList& args)
{
    // export --format FORMAT FILE OUT
    const std::optional<velmora::ExportFormat> format
        = args.size() == 5 && args[1] == u"--format" ? velmora::ExportFormatFromName(args[2]) : std::nullopt;
    if (!format) {
        vlm::Err(QStringLiteral("usage: vlm ") + QLatin1String(kUsage) + u'\n');
        return vlm::Usage;
    }
    if (!QFileInfo::exists(args[3])) {
        vlm::Err(QStringLiteral("%1 does not exist\n").arg(velmora::PrintableText(args[3])));
        return vlm::Failed;
    }
    DirectoryTable table;
    table.Open(args[3]);
    // The grid as designed; the database manager passes its own.
    velmora::ExportTable(table, *format, args[4], velmora::DefaultExportStyle());
    return vlm::Ok;
}

int Run(const QStringList& args)
{
    if (!args.isEmpty() && args[0] == u"export")
        return Export(args);
    if (args.size() != 2 || (args[0] != u"check" && args[0] != u"dump")) {
        vlm::Err(QStringLiteral("usage: vlm ") + QLatin1String(kUsage) + u'\n');
        return vlm::Usage;
    }
    if (!QFileInfo::exists(args[1])) {
        // The table takes a missing file for an empty one; a check should not.
        vlm::Err(QStringLiteral("%1 does not exist\n").arg(velmora::PrintableText(args[1])));
        return vlm::Failed;
    }
    DirectoryTable table;
    table.Open(args[1]); // an unreadable file throws; main prints it and exits 1
    if (args[0] == u"check") {
        vlm::Out(QStringLiteral("records: %1\nheader: %2\n")
                     .arg(table.RecordCount())
                     .arg(velmora::PrintableText(table.HeaderLine())));
        return vlm::Ok;
    }
    for (int row = 0; row < table.RecordCount(); ++row) {
        QString line = QStringLiteral("{");
        for (int field = 0; field < table.FieldCount(); ++field) {
            if (field > 0)
                line += u',';
            line += JsonString(table.FieldName(field)) + u':' + JsonValue(table, row, field);
        }
        line += QStringLiteral("}\n");
        vlm::Out(line);
    }
    return vlm::Ok;
}

const vlm::Registration registration({ "db", kUsage, false, Run });

} // namespace
