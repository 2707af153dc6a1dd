// The side file of target states: JSON beside the table, written whole under the table's lock.
#include "target_states.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/atomic_save.h"
#include "common/file_lock.h"
#include "common/guarded.h"

namespace velmora {

namespace {
// Read checks both of these header values; a file with another format string or version is logged,
// ignored, and replaced by the next Record.
const QString kFormat = QStringLiteral("velmora target states");
constexpr int kVersion = 1;

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Reads the file; nullopt-like empty set plus a log line when it is not ours.
QHash<QString, TargetCheckResult> Read(const QString& tablePath)
{
    QHash<QString, TargetCheckResult> states;
    const QString path = TargetStates::SideFilePath(tablePath);
    bool exists = false;
    // A missing side file gives an empty set with no log line, unlike a file that exists but fails
    // the checks below.
    const QByteArray bytes = ReadWholeFile(path, &exists);
    if (!exists)
        return states;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // On a failed parse or a non-object document, root is empty; the checks below rely on error
    // and isObject rather than on root alone.
    const QJsonObject root = document.object();
    const QString table = QFileInfo(tablePath).fileName();
    QString why;
    // The checks run in order: parse and format, then version, then table name, compared without
    // case. Only the first failing reason is logged.
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || root.value(u"format").toString() != kFormat)
        why = QStringLiteral("it is not a file of target states");
    else if (root.value(u"version").toInt() != kVersion)
        why = QStringLiteral("it is of another version");
    else if (root.value(u"table").toString().compare(table, Qt::CaseInsensitive) != 0)
        why = QStringLiteral("it belongs to the table %1").arg(root.value(u"table").toString());
    if (!why.isEmpty()) {
        LogError(QStringLiteral("The target states in %1 are ignored and will be replaced: %2")
                     .arg(Native(path), why));
        return states;
    }
    const QJsonArray targets = root.value(u"targets").toArray();
    for (const QJsonValue& value : targets) {
        const QJsonObject item = value.toObject();
        TargetCheckResult result;
        result.state = TargetStateFromName(item.value(u"state").toString());
        // Set never stores Unchecked, so such entries are dropped here too, keeping a loaded set
        // like one built by Set.
        if (result.state == TargetState::Unchecked)
            continue;
        result.status = item.value(u"status").toInt();
        result.answer = item.value(u"answer").toString();
        result.checkedAt = QDateTime::fromString(item.value(u"checked").toString(), Qt::ISODate);
        // The address is trimmed like Key, so Of finds it. Entries with a blank address are
        // dropped. Of two entries for one address, the later one wins.
        const QString address = item.value(u"address").toString().trimmed();
        if (!address.isEmpty())
            states.insert(address, result);
    }
    return states;
}
} // namespace

QString TargetStates::SideFilePath(const QString& tablePath)
{
    const QFileInfo info(tablePath);
    // Uses completeBaseName, so only the last suffix is replaced: "db/Arvent.csv" gives
    // "db/Arvent.targets", and "a.b.csv" gives "a.b.targets".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".targets"));
}

TargetStates TargetStates::Load(const QString& tablePath)
{
    TargetStates states;
    states.m_states = Read(tablePath);
    return states;
}

void TargetStates::Record(
    const QString& tablePath, const QList<std::pair<QString, TargetCheckResult>>& results)
{
    const QString path = SideFilePath(tablePath);
    const QString failure = QStringLiteral("Unable to write to %1").arg(Native(path));
    // The lock lives to the end of the function, so the read, merge and save below form one step
    // for other lockers of the table.
    const FileLock lock(tablePath, failure);
    // Loading again under the lock picks up states another writer saved after any earlier Load, so
    // they are merged rather than overwritten.
    TargetStates states = Load(tablePath);
    for (const auto& [address, result] : results)
        states.Set(address, result);
    // The table's file name goes into the file; Read compares it on the next load to reject a side
    // file of another table.
    AtomicSave(path, states.Bytes(QFileInfo(tablePath).fileName()), failure);
}

TargetCheckResult TargetStates::Of(const QString& submitAddress) const
{
    // A missing key gives a default-constructed TargetCheckResult.
    return m_states.value(Key(submitAddress));
}

void TargetStates::Set(const QString& submitAddress, const TargetCheckResult& result)
{
    const QString key = Key(submitAddress);
    // A blank or all-whitespace address has no key and is ignored.
    if (key.isEmpty())
        return;
    // Unchecked means forget: the entry is removed, so the file only lists targets that were
    // checked.
    if (result.state == TargetState::Unchecked)
        m_states.remove(key);
    else
        m_states.insert(key, result);
}

QByteArray TargetStates::Bytes(const QString& tableName) const
{
    // Sorted, so the file reads the same after every save of the same states.
    QStringList addresses = m_states.keys();
    addresses.sort();
    QJsonArray targets;
    for (const QString& address : addresses) {
        const TargetCheckResult& result = m_states[address];
        targets.append(QJsonObject {
            { QStringLiteral("address"), address },
            { QStringLiteral("state"), TargetStateName(result.state) },
            { QStringLiteral("status"), result.status },
            { QStringLiteral("answer"), result.answer },
            { QStringLiteral("checked"), result.checkedAt.toUTC().toString(Qt::ISODate) },
        });
    }
    const QJsonObject root {
        { QStringLiteral("format"), kFormat },
        { QStringLiteral("version"), kVersion },
        { QStringLiteral("table"), tableName },
        { QStringLiteral("targets"), targets },
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace velmora
