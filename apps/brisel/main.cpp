// Brisel: the feed program.
#include "feed/brisel_program.h"
#include "gui/program_windows.h"

int main(int argc, char** argv)
{
    // The shared runner's return value becomes the process's exit status, as returned from main.
    velmora::BriselProgram program;
    return velmora::RunSubmissionProgram(argc, argv, program);
}
