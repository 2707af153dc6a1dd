// Registers the launcher's pictures (SVG resources of this static library).
#pragma once

namespace velmora {

// Safe to call any number of times; windows call it before building their form.
void LoadLauncherPictures();

} // namespace velmora
