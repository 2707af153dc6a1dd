// The suite's version texts: "5.5.0" and the "5.5" of the captions.
#pragma once

#include <QString>

namespace velmora {

// "5.5.0": the version record of every program of the suite.
QString FullVersionText();
// "5.5": what the window captions show.
QString ShortVersionText();

} // namespace velmora
