// Handing addresses and files to the desktop.
#pragma once

#include <QString>

namespace velmora {

// Opens an address in the user's default browser.
bool OpenAddress(const QString& address);

// Starts a program of the suite ("Velmora", "Arvent", ...) from the program
// folder without waiting for it. Only names of the suite registry, spelt as
// there, are accepted.
bool StartSuiteProgram(const QString& name);

} // namespace velmora
