// The suite's own settings file "settings.ini" in the data folder, one section per program.
#pragma once

#include <QString>

namespace velmora {

// Everything the programs keep beyond the two keys of "options.ini".
QString OwnSettingsFile();
// Default when the file, section or key is missing or unreadable.
QString ReadOwnSetting(const QString& section, const QString& key, const QString& def = {});
// Throws velmora::Error when the file cannot be written.
void WriteOwnSetting(const QString& section, const QString& key, const QString& value);

} // namespace velmora
