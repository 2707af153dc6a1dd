// Elvane: tells search engines that a sitemap has changed.
#include "gui/tool_program.h"
#include "sitemap_ping/ping.h"

int main(int argc, char** argv)
{
    return velmora::RunToolProgram<velmora::TPing>(
        argc, argv, { velmora::SuiteProgramId::Elvane, QStringLiteral("Elvane 5 Master") });
}
