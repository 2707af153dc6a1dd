// Arvent: the website program.
#include "gui/program_windows.h"
#include "website/arvent_program.h"

int main(int argc, char** argv)
{
    // The shared runner's return value becomes the process's exit status, as returned from main.
    velmora::ArventProgram program;
    return velmora::RunSubmissionProgram(argc, argv, program);
}
