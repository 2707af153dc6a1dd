#include <cstdio>
#include <vector>

#include <QApplication>
#include <QCoreApplication>

#include "common/printable_text.h"
#include "vlm_command.h"

namespace vlm {

namespace {
std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}
} // namespace

void Register(const Command& command)
{
    Commands().push_back(command);
}

void Out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fflush(stdout);
}

void Err(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace vlm

int main(int argc, char** argv)
{
    using namespace vlm;
    const Command* chosen = nullptr;
    if (argc >= 2) {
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
    std::unique_ptr<QCoreApplication> app;
    if (chosen->needsBrowser) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("vlm"));
    QStringList args = QCoreApplication::arguments();
    args = args.mid(2);
    try {
        return chosen->run(args);
    } catch (const std::exception& e) {
        Err(velmora::PrintableText(QString::fromUtf8(e.what())) + u'\n');
        return Failed;
    }
}
