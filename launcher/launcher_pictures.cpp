// Registers the launcher's pictures (SVG resources of this static library).
#include "launcher_pictures.h"

#include <QtGlobal>

// Resources of a static library are registered explicitly, outside any namespace.
static void InitLauncherPictures()
{
    Q_INIT_RESOURCE(launcher_pictures);
}

namespace velmora {

void LoadLauncherPictures()
{
    static const bool registered = (InitLauncherPictures(), true);
    Q_UNUSED(registered);
}

} // namespace velmora
