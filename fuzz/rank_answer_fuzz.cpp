// Fuzzer of the page-rank answer parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "common/page_rank.h"

// Whatever the service answers, the parser returns nothing or one rank 0..10.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> rank = velmora::ParseRankAnswer(answer);
    if (rank) {
        bool ok = false;
        const int value = rank->toInt(&ok);
        if (!ok || value < 0 || value > 10)
            abort();
    }
    return 0;
}
