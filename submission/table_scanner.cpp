// Blocks for the bytes of table files, in huge pages where the system has them.
#include "submission/table_scanner.h"

#include <algorithm>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace velmora::table_scan {

char* AllocateBlock(qsizetype size)
{
    size = std::max<qsizetype>(size, 1);
#ifdef Q_OS_LINUX
    constexpr qsizetype kHuge = 2 * 1024 * 1024;
    if (size >= 2 * kHuge) {
        const qsizetype rounded = (size + kHuge - 1) / kHuge * kHuge;
        void* block = nullptr;
        if (posix_memalign(&block, size_t(kHuge), size_t(rounded)) == 0) {
            madvise(block, size_t(rounded), MADV_HUGEPAGE);
            return static_cast<char*>(block);
        }
    }
#endif
    return static_cast<char*>(std::malloc(size_t(size)));
}

void FreeBlock(char* block)
{
    std::free(block);
}

} // namespace velmora::table_scan
