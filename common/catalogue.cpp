// Reading the current language catalogue.
#include "common/catalogue.h"

#include "common/ini_file.h"
#include "common/settings.h"

namespace velmora {

// With a null values pointer this only reports whether a catalogue file is named. Otherwise each
// key is read with an empty default and inserted, replacing any earlier value under that key.
bool ReadCatalogueSection(const QString& section, const QStringList& keys, QHash<QString, QString>* values)
{
    const QString file = CurrentCatalogueFile();
    if (file.isEmpty())
        return false;
    const IniFile catalogue(file);
    if (values)
        for (const QString& key : keys)
            values->insert(key, catalogue.ReadString(section, key, QString()));
    return true;
}

} // namespace velmora
