// vlm db check FILE | vlm db dump FILE | vlm db export --format html|xml|csv FILE OUT
// | vlm db check-targets [--json] FILE

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/data_folder.h"
#include "common/printable_text.h"
#include "common/suite_registry.h"
#include "common/target_check.h"
#include "submission/database_export.h"
#include "submission/directory_table.h"
#include "submission/target_states.h"
#include "vlm_command.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using velmora::DirectoryTable;
using velmora::TargetState;

// A JSON string literal; QJsonObject would sort the keys, and the dump keeps
// the definition order.
QString JsonString(const QString& text)
{
    // Serialises a one-element array and strips the brackets, which leaves the quoted, escaped
    // string; e.g. the text a"b gives "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString JsonValue(const DirectoryTable& table, int row, int field)
{
    // Integers and booleans print bare, or null when the cell holds no value of that type; strings
    // fall through to a quoted string.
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

// This one usage text is printed for a wrong call to any db subcommand.
const char kUsage[] = "db check FILE | db dump FILE | db export --format html|xml|csv FILE OUT | "
                      "db check-targets [--json] FILE|PROGRAM";

// The states in the order a summary names them.
const TargetState kStates[] = { TargetState::Answers, TargetState::Moved, TargetState::Refuses,
    TargetState::Gone, TargetState::Error, TargetState::NoAnswer };

// check-targets [--json] FILE|PROGRAM: probes every row's submission address,
// keeps the states beside the table and prints them in table order.
int CheckTargets(QStringList args)
{
    // --json may stand anywhere and more than once; once it is removed, exactly the verb and one
    // path must remain.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 2) {
        vlm::Err(QStringLiteral("usage: vlm ") + QLatin1String(kUsage) + u'\n');
        return vlm::Usage;
    }
    QString path = args[1];
    // A path that exists is used as given, even if it also matches a program's name.
    if (!QFileInfo::exists(path)) {
        // A program's name stands for its database in the data folder.
        const velmora::SuiteProgram* program = velmora::FindSuiteProgram(path);
        // Only a program that has a database is mapped; otherwise the check below reports the
        // argument as it was typed.
        if (program && !program->database.isEmpty())
            path = velmora::GetDataFolder() + program->database;
    }
    if (!QFileInfo::exists(path)) {
        vlm::Err(QStringLiteral("%1 does not exist\n").arg(velmora::PrintableText(args[1])));
        return vlm::Failed;
    }
    DirectoryTable table;
    table.Open(path);
    QStringList addresses;
    // Every row gets a slot, including one with an empty address, so the check's indexes are table
    // row numbers.
    for (int row = 0; row < table.RecordCount(); ++row)
        addresses << table.AsText(row, DirectoryTable::SubmitForm);

    // Results are stored by index whatever order they arrive in; done marks the rows that are in,
    // and printed is the first row not yet output.
    std::vector<velmora::TargetCheckResult> results(size_t(addresses.size()));
    std::vector<bool> done(results.size(), false);
    QList<std::pair<QString, velmora::TargetCheckResult>> unsaved;
    size_t printed = 0;
    QJsonArray rows;
    QElapsedTimer sinceSave;
    sinceSave.start();
    // Writes the states gathered since the last save and restarts the ten-second clock; an empty
    // batch writes nothing.
    auto save = [&] {
        if (!unsaved.isEmpty())
            velmora::TargetStates::Record(path, unsaved);
        unsaved.clear();
        sinceSave.restart();
    };

    velmora::TargetCheck check;
    QEventLoop loop;
    QObject::connect(&check, &velmora::TargetCheck::checked, &check,
        [&](int index, const velmora::TargetCheckResult& result) {
            results[size_t(index)] = result;
            done[size_t(index)] = true;
            // A row without an address is printed and counted but not recorded.
            if (!addresses[index].trimmed().isEmpty())
                unsaved.append({ addresses[index], result });
            // Rows are printed in table order, each as soon as those before it are in.
            for (; printed < done.size() && done[printed]; ++printed) {
                const velmora::TargetCheckResult& r = results[printed];
                const QString& address = addresses[int(printed)];
                if (json) {
                    rows.append(QJsonObject {
                        { QStringLiteral("row"), int(printed) + 1 },
                        { QStringLiteral("title"), table.AsText(int(printed), DirectoryTable::Title) },
                        { QStringLiteral("address"), address },
                        { QStringLiteral("state"), velmora::TargetStateName(r.state) },
                        { QStringLiteral("status"), r.status },
                        { QStringLiteral("answer"), r.answer },
                        { QStringLiteral("checked"), r.checkedAt.toString(Qt::ISODate) },
                    });
                } else {
                    // The state name is left-aligned in nine columns and the status right-aligned
                    // in three, with - when the status is 0.
                    vlm::Out(QStringLiteral("%1 %2 %3\n")
                                 .arg(velmora::TargetStateName(r.state), -9)
                                 .arg(r.status ? QString::number(r.status) : QStringLiteral("-"), 3)
                                 .arg(velmora::PrintableText(address)));
                }
            }
            // A long check keeps what it learnt even if it is stopped.
            if (sinceSave.elapsed() > 10000)
                save();
        });
    QObject::connect(&check, &velmora::TargetCheck::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    // If start finishes at once, finished may already have fired, so the loop is entered only
    // while the check runs.
    check.start(addresses);
    if (check.isRunning())
        loop.exec();
    // The final save writes whatever arrived after the last timed one.
    save();

    QMap<velmora::TargetState, int> counts;
    // The counts cover every slot, also any whose result never arrived.
    for (const velmora::TargetCheckResult& r : results)
        ++counts[r.state];
    // Rounded to whole seconds for the text line, e.g. 1499 ms gives 1 and 1500 gives 2; the JSON
    // keeps milliseconds as a fraction.
    const qint64 seconds = (timer.elapsed() + 500) / 1000;
    if (json) {
        QJsonObject summary;
        // Every state in kStates appears in the summary, with 0 when no row had it.
        for (velmora::TargetState state : kStates)
            summary.insert(velmora::TargetStateName(state), counts.value(state));
        const QJsonObject root {
            { QStringLiteral("table"), QFileInfo(path).absoluteFilePath() },
            { QStringLiteral("targets"), rows },
            { QStringLiteral("summary"), summary },
            { QStringLiteral("seconds"), double(timer.elapsed()) / 1000.0 },
        };
        vlm::Out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
    } else {
        QStringList parts;
        for (velmora::TargetState state : kStates)
            parts << QStringLiteral("%1 %2").arg(counts.value(state)).arg(velmora::TargetStateName(state));
        vlm::Out(QStringLiteral("%1 targets checked in %2 s: %3\n")
                     .arg(addresses.size())
                     .arg(seconds)
                     .arg(parts.join(QStringLiteral(", "))));
    }
    return vlm::Ok;
}

// Whether two paths name one file: through links of either kind, and by
// whatever name the system resolves.
bool SameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_UNIX
    struct stat x
    {
    };
    struct stat y
    {
    };
    // Equal device and inode catch hard links and symbolic links alike; if either stat fails, e.g.
    // OUT does not exist yet, the canonical-path test decides, and it is false when OUT does not
    // exist.
    if (::stat(QFile::encodeName(a).constData(), &x) == 0
        && ::stat(QFile::encodeName(b).constData(), &y) == 0)
        return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
#endif
    const QString canonical = QFileInfo(b).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(a).canonicalFilePath();
}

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
    // Checked before the database is opened, so OUT never overwrites the file being read.
    if (SameFile(args[3], args[4])) {
        vlm::Err(QStringLiteral("%1 is the database itself; exporting over it would destroy it\n")
                     .arg(velmora::PrintableText(args[4])));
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
    // export and check-targets parse their own arguments; check and dump take exactly the verb and
    // one file.
    if (!args.isEmpty() && args[0] == u"export")
        return Export(args);
    if (!args.isEmpty() && args[0] == u"check-targets")
        return CheckTargets(args);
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
    // Each row becomes one JSON object on its own line with the fields in table order, e.g.
    // {"A":"x","B":3}.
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
