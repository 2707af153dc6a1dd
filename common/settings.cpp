#include "settings.h"

#include <atomic>

#include <QFileInfo>

#include "data_folder.h"
#include "ini_file.h"

namespace velmora {

namespace {
std::atomic<bool> g_programFolderSettings { false };
}

QString SettingsFile()
{
    const QString folder = g_programFolderSettings ? GetProgramFolder() : GetDataFolder();
    return folder + QStringLiteral("options.ini");
}

void UseSettingsFromProgramFolder()
{
    g_programFolderSettings = true;
}

QString GetSelectedLanguage()
{
    return IniReadString(SettingsFile(), QStringLiteral("Language"), QStringLiteral("Selected"));
}

bool GetPopupBlocking()
{
    return IniReadBool(SettingsFile(), QStringLiteral("Options"), QStringLiteral("BlockPopup"), false);
}

QString GetCatalogueFile(const QString& language)
{
    return GetProgramFolder() + QStringLiteral("language/") + language + QStringLiteral("/language.vlml");
}

QString CurrentCatalogueFile()
{
    const QString file = GetCatalogueFile(GetSelectedLanguage());
    return QFileInfo(file).isFile() ? file : QString();
}

} // namespace velmora
