// options.ini: where it lies, and the language and catalogue it selects.
#include "settings.h"

#include <atomic>

#include <QFileInfo>

#include "data_folder.h"
#include "ini_file.h"

namespace velmora {

namespace {
// Starts false, meaning the data folder. No function sets it back, so once set it stays set for
// the run.
std::atomic<bool> g_programFolderSettings { false };
const QString kLanguageSection = QStringLiteral("Language");
const QString kSelectedKey = QStringLiteral("Selected");
const QString kOptionsSection = QStringLiteral("Options");
const QString kBlockPopupKey = QStringLiteral("BlockPopup");
} // namespace

// The folder is chosen at each call, so UseSettingsFromProgramFolder must run before the first
// read for every read and write to use the program folder.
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
    return IniReadString(SettingsFile(), kLanguageSection, kSelectedKey);
}

bool GetPopupBlocking()
{
    return IniReadBool(SettingsFile(), kOptionsSection, kBlockPopupKey, false);
}

void WriteOptions(const QString& language, bool blockPopup)
{
    IniFile options(SettingsFile());
    options.WriteString(kLanguageSection, kSelectedKey, language);
    options.WriteBool(kOptionsSection, kBlockPopupKey, blockPopup);
}

// The language is inserted unchecked, so a name containing "/" or ".." produces a path outside the
// language folder.
QString GetCatalogueFile(const QString& language)
{
    return GetProgramFolder() + QStringLiteral("language/") + language + QStringLiteral("/language.vlml");
}

QString CurrentCatalogueFile()
{
    // With no language selected, the path contains an empty folder name, and the isFile check
    // alone decides the result.
    const QString file = GetCatalogueFile(GetSelectedLanguage());
    return QFileInfo(file).isFile() ? file : QString();
}

} // namespace velmora
