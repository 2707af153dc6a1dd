#pragma once

#include <QString>

namespace velmora {

// "Selected" of section "Language" in the data folder's options.ini; empty
// when the file or key is missing.
QString GetSelectedLanguage();
// "BlockPopup" of section "Options"; false when missing or not a number.
bool GetPopupBlocking();
// Program folder + "language/" + name + "/language.vlml", the name unchecked.
QString GetCatalogueFile(const QString& language);
// The catalogue of the selected language, or empty when that file is missing.
QString CurrentCatalogueFile();

} // namespace velmora
