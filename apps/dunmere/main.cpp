// Dunmere: opens search engines' add-URL pages with the site's address filled in.
#include "engine_submit/dunmere.h"
#include "gui/tool_program.h"

int main(int argc, char** argv)
{
    // Dunmere shows the message of an error a handler raises, and its
    // options.ini lies beside the program, not in the data folder.
    return velmora::RunToolProgram<velmora::TDunmere>(argc, argv,
        { velmora::SuiteProgramId::Dunmere, QStringLiteral("Dunmere "), velmora::ErrorPolicy::ShowMessage,
            true });
}
