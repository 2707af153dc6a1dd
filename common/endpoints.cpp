#include "endpoints.h"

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

const IniFile& ShippedDefaults()
{
    static const IniFile& defaults = [] () -> const IniFile& {
        InitEndpointDefaults();
        static const IniFile file(QStringLiteral(":/velmora/endpoints.ini"));
        file.ValueExists(kSection, QString()); // builds the index now, so later reads from any thread only read
        return file;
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
    return ShippedDefaults().ReadString(kSection, key);
}

} // namespace velmora
