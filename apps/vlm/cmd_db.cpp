// vlm db check FILE | vlm db dump FILE

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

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

int Run(const QStringList& args)
{
    if (args.size() != 2 || (args[0] != u"check" && args[0] != u"dump")) {
        vlm::Err(QStringLiteral("usage: vlm db check FILE | vlm db dump FILE\n"));
        return vlm::Usage;
    }
    if (!QFileInfo::exists(args[1])) {
        // The table takes a missing file for an empty one; a check should not.
        vlm::Err(QStringLiteral("%1 does not exist\n").arg(args[1]));
        return vlm::Failed;
    }
    DirectoryTable table;
    table.Open(args[1]); // an unreadable file throws; main prints it and exits 1
    if (args[0] == u"check") {
        vlm::Out(QStringLiteral("records: %1\nheader: %2\n").arg(table.RecordCount()).arg(table.HeaderLine()));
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

const vlm::Registration registration({ "db", "db check FILE | db dump FILE", false, Run });

} // namespace
