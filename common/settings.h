// options.ini: its place and the keys the programs read from it (language, catalogue).
#pragma once

#include <QString>

namespace velmora {

// The settings file "options.ini": in the data folder, or in the program
// folder for a program that keeps its settings beside itself.
QString SettingsFile();
void UseSettingsFromProgramFolder();

// "Selected" of section "Language" in the data folder's options.ini; empty
// when the file or key is missing.
QString GetSelectedLanguage();
// "BlockPopup" of section "Options"; false when missing or not a number.
bool GetPopupBlocking();
// Writes both keys of options.ini, each at once, "Selected" first; a failed
// write throws "Unable to write to " + path and leaves the earlier key written.
void WriteOptions(const QString& language, bool blockPopup);
// Program folder + "language/" + name + "/language.vlml", the name unchecked.
QString GetCatalogueFile(const QString& language);
// The catalogue of the selected language, or empty when that file is missing.
QString CurrentCatalogueFile();

} // namespace velmora
