// Writes a made-up directory database for the whole-process benchmarks:
// directory_gen OUT RECORDS.
#include <cstdio>
#include <cstdlib>

#include "bench/directory_gen.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: directory_gen OUT RECORDS\n");
        return 2;
    }
    return velmora::bench::WriteDirectoryDatabase(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2])) ? 0
                                                                                                       : 1;
}
