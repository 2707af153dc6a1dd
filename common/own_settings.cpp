// The suite's own settings file "settings.ini" in the data folder, one section per program.
#include "own_settings.h"

#include "common/data_folder.h"
#include "common/ini_file.h"

namespace velmora {

QString OwnSettingsFile()
{
    return GetDataFolder() + QStringLiteral("settings.ini");
}

QString ReadOwnSetting(const QString& section, const QString& key, const QString& def)
{
    return IniReadString(OwnSettingsFile(), section, key, def);
}

void WriteOwnSetting(const QString& section, const QString& key, const QString& value)
{
    IniWriteString(OwnSettingsFile(), section, key, value);
}

} // namespace velmora
