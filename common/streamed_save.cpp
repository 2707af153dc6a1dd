// AtomicSaveStreamed: a save file written in blocks and renamed over the old one.
#include "streamed_save.h"

#include <QSaveFile>

#include "error.h"

namespace velmora {

void AtomicSaveStreamed(
    const QString& path, const std::function<void(const ChunkWriter&)>& produce, const QString& errorMessage)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(errorMessage);
    // Pieces are gathered into blocks: one system call per line would be slow.
    constexpr qsizetype kBlock = 1024 * 1024;
    QByteArray block;
    block.reserve(kBlock);
    const auto flush = [&] {
        if (!block.isEmpty() && file.write(block) != block.size())
            throw Error(errorMessage);
        block.resize(0); // keeps the capacity
    };
    produce([&](QByteArrayView piece) {
        block.append(piece);
        if (block.size() >= kBlock)
            flush();
    });
    flush();
    if (!file.commit())
        throw Error(errorMessage);
}

} // namespace velmora
