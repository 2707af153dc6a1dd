#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "common/atomic_save.h"
#include "common/ini_file.h"
#include "common/text_encoding.h"

// Any file reads without a crash, and a later write keeps every line it did
// not change: the old lines come back in order, followed by the new section.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(bytes);
    }

    velmora::TextEncoding encoding;
    const QStringList before = velmora::SplitLines(velmora::DecodeText(bytes, &encoding));
    {
        velmora::IniFile ini(path);
        for (const char* section : { "S", "s", "Directories", "" }) {
            const QString name = QLatin1String(section);
            const QString value = ini.ReadString(name, QStringLiteral("K"), QStringLiteral("d"));
            if (value.size() > 2047)
                abort();
            ini.ReadInteger(name, QStringLiteral("K"), 0);
            for (const auto& [key, v] : ini.ReadSectionValues(name))
                if (!ini.ValueExists(name, key) || v.size() > 2047)
                    abort();
        }
        if (ini.SectionExists(QStringLiteral("Fuzz-New")))
            return 0;
        ini.WriteString(QStringLiteral("Fuzz-New"), QStringLiteral("K"), QStringLiteral("V"));
    }
    const QByteArray after = velmora::ReadWholeFile(path);
    if (velmora::DetectBom(after) != encoding)
        abort();
    if (velmora::SplitLines(velmora::DecodeText(after))
        != before + QStringList { QStringLiteral("[Fuzz-New]"), QStringLiteral("K=V") })
        abort();
    return 0;
}
