// The data folder: its place, its files and its first-start layout.
#pragma once

#include <QString>

namespace velmora {

// The suite's shared data folder, always ending in '/'. Resolved afresh at
// every call, so a test can move it through XDG_DATA_HOME.
QString GetDataFolder();

// The folder of the running executable, ending in '/'. The catalogues,
// endpoints.ini and the shipped databases lie here.
QString GetProgramFolder();

// Creates the data folder with "db", the submission programs' profile folders
// (suite registry) and "Downloads" when missing, and copies each shipped
// database from the program folder's "db" where the data folder has none.
// Never overwrites.
void EnsureDataFolder();

} // namespace velmora
