// vlm ini: reading and writing one key of an INI file.
#include "common/ini_file.h"
#include "vlm_command.h"

namespace {

int RunIni(const QStringList& args)
{
    const QString verb = args.value(0);
    if (verb == QLatin1String("get") && (args.size() == 4 || args.size() == 5)) {
        // Unlike the programs' reads, a file that cannot be read is an error here.
        const velmora::IniFile file(args[1]);
        file.CheckReadable();
        vlm::Out(file.ReadString(args[2], args[3], args.value(4)) + u'\n');
        return vlm::Ok;
    }
    if (verb == QLatin1String("set") && args.size() == 5) {
        velmora::IniWriteString(args[1], args[2], args[3], args[4]);
        return vlm::Ok;
    }
    vlm::Err(QStringLiteral("usage: vlm ini get FILE SECTION KEY [DEFAULT]\n"
                            "       vlm ini set FILE SECTION KEY VALUE\n"));
    return vlm::Usage;
}

const vlm::Registration registration(
    { "ini", "ini get FILE SECTION KEY [DEFAULT] | ini set FILE SECTION KEY VALUE", false, RunIni });

} // namespace
