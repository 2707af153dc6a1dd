// The command table of vlm and vlm-fill, their output, and the shared main.
#include "vlm_command.h"

#include <cstdio>
#include <vector>

#include <QCoreApplication>

#include "common/printable_text.h"

namespace vlm {

namespace {
// The table is a function-local static so it is built on first use, before any Registration object
// in another file's static initialization calls Register; a vector at namespace scope might not be
// constructed yet at that point.
std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}
} // namespace

void Register(const Command& command)
{
    // Commands are kept in registration order, which is also the order in which the usage text
    // lists them.
    Commands().push_back(command);
}

void Out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The byte count comes from the UTF-8 encoding, not from the QString length, because accented
    // text takes more bytes than characters.
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Standard output is flushed after every write so it keeps its order relative to error text,
    // since stderr is unbuffered by C default.
    fflush(stdout);
}

void Err(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int RunCommands(int argc, char** argv, const MakeApplication& makeApplication)
{
    const Command* chosen = nullptr;
    if (argc >= 2) {
        // The loop does not stop at the first match, so if two commands share a name, the one
        // registered last runs.
        for (const Command& c : Commands())
            if (qstrcmp(c.name, argv[1]) == 0)
                chosen = &c;
    }
    if (!chosen) {
        Err(QStringLiteral("usage: vlm COMMAND ...\n"));
        for (const Command& c : Commands())
            Err(QStringLiteral("  vlm %1\n").arg(QString::fromUtf8(c.usage)));
        return Usage;
    }
    // The application object is made only after a command is chosen, so a usage error never
    // creates it. arguments() then returns the list Qt parsed, and mid(2) drops the program name
    // and the command name.
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vlm"));
    const QStringList args = QCoreApplication::arguments().mid(2);
    try {
        return chosen->run(args);
    } catch (const std::exception& e) {
        Err(velmora::PrintableText(QString::fromUtf8(e.what())) + u'\n');
        return Failed;
    }
}

} // namespace vlm
