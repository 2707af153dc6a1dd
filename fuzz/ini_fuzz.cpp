// The INI service on arbitrary files: any file reads without a crash; a
// write keeps every byte it did not change and adds the new section at the
// end; a key is either refused or found again.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON
//   cmake --build build-fuzz --target ini_fuzz
//   TMPDIR=/dev/shm build-fuzz/bin/ini_fuzz fuzz/corpus/ini -max_total_time=600
//
// Each input is saved twice; TMPDIR on a memory file system keeps the disk's
// syncs from setting the pace.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/ini_file.h"
#include "common/text_encoding.h"

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "ini fuzz: %s\n", what);
        abort();
    }
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input");
    f.write(bytes);
}

// What the file must hold after [Fuzz-New] K=V was added to `before`.
QByteArray Expected(const QByteArray& before)
{
    const velmora::TextEncoding encoding = velmora::DetectBom(before);
    QByteArray body = before;
    QByteArray trailer;
    if (encoding != velmora::TextEncoding::Ansi && encoding != velmora::TextEncoding::Utf8
        && body.size() % 2) {
        trailer = body.right(1);
        body.chop(1);
    }
    const QString text = velmora::DecodeText(body);
    QString end = QStringLiteral("\r\n");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') {
            end = text.mid(i, 2) == QLatin1String("\r\n") ? QStringLiteral("\r\n") : text.mid(i, 1);
            break;
        }
    }
    QString added = QStringLiteral("[Fuzz-New]") + end + QStringLiteral("K=V") + end;
    if (!text.isEmpty() && !text.endsWith(u'\r') && !text.endsWith(u'\n'))
        added.prepend(end);
    if (body.isEmpty())
        return velmora::EncodeText(added, encoding) + trailer;
    return body + velmora::EncodeText(added, encoding).sliced(velmora::BomLength(encoding)) + trailer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    static const QString keys = dir.filePath(QStringLiteral("keys.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Put(path, bytes);

    {
        velmora::IniFile ini(path);
        Check(ini.readError().isEmpty(), "a plain file could not be read");
        for (const char* section : { "S", "s", "Directories", "" }) {
            const QString name = QLatin1String(section);
            const QString value = ini.ReadString(name, QStringLiteral("K"), QStringLiteral("d"));
            Check(value.size() <= 2047, "a value longer than 2047 characters");
            ini.ReadInteger(name, QStringLiteral("K"), 0);
            for (const auto& [key, v] : ini.ReadSectionValues(name))
                Check(ini.ValueExists(name, key) && v.size() <= 2047, "a listed key is not found");
        }
        if (ini.SectionExists(QStringLiteral("Fuzz-New")))
            return 0;
        ini.WriteString(QStringLiteral("Fuzz-New"), QStringLiteral("K"), QStringLiteral("V"));
    }
    Check(velmora::ReadWholeFile(path) == Expected(bytes), "a write changed bytes it was not asked to");
    Check(velmora::IniReadString(path, QStringLiteral("Fuzz-New"), QStringLiteral("K")) == QLatin1String("V"),
        "the new key does not read back");

    // The input's first line as a key: refused, or found again with its value.
    const QString key = velmora::DecodeText(bytes).left(40).section(u'\n', 0, 0);
    QFile::remove(keys);
    try {
        velmora::IniWriteString(keys, QStringLiteral("S"), key, QStringLiteral("v"));
    } catch (const velmora::Error&) {
        Check(!QFile::exists(keys), "a refused key left a file");
        return 0;
    }
    Check(velmora::IniReadString(keys, QStringLiteral("S"), key, QStringLiteral("missing"))
            == QLatin1String("v"),
        "an accepted key is not found again");
    return 0;
}
