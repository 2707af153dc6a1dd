#include "endpoints.h"

#include <QHash>

#include "data_folder.h"
#include "ini_file.h"

// The shipped endpoints.ini is compiled in as the defaults. A resource in a
// static library needs an explicit initialisation, outside any namespace.
static void InitEndpointDefaults()
{
    Q_INIT_RESOURCE(endpoints);
}

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Endpoints");

// Folded key -> value; built once, then only read (from any thread).
const QHash<QString, QString>& ShippedDefaults()
{
    static const QHash<QString, QString> defaults = [] {
        InitEndpointDefaults();
        QHash<QString, QString> values;
        for (const auto& [key, value] : IniFile(QStringLiteral(":/velmora/endpoints.ini")).ReadSectionValues(kSection))
            if (!values.contains(key.toCaseFolded()))
                values.insert(key.toCaseFolded(), value);
        return values;
    }();
    return defaults;
}

} // namespace

QString Endpoint(const QString& key)
{
    if (const std::optional<QString> overridden = EndpointOverride(key))
        return *overridden;
    const IniFile local(GetProgramFolder() + QStringLiteral("endpoints.ini"));
    if (local.ValueExists(kSection, key))
        return local.ReadString(kSection, key);
    return ShippedDefaults().value(key.trimmed().toCaseFolded());
}

} // namespace velmora
