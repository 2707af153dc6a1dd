// vlm fill: the one command that needs the browser engine runs in the sibling
// executable vlm-fill, started from vlm's own folder with the same arguments;
// its output and exit code are vlm's.
#include <QCoreApplication>
#include <QProcess>

#include "vlm_command.h"

using namespace Qt::StringLiterals;

namespace {

int Run(const QStringList& args)
{
#ifdef Q_OS_WIN
    const QString helper = QCoreApplication::applicationDirPath() + u"/vlm-fill.exe"_s;
#else
    const QString helper = QCoreApplication::applicationDirPath() + u"/vlm-fill"_s;
#endif
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(helper, QStringList { u"fill"_s } + args);
    if (!process.waitForStarted(-1)) {
        vlm::Err(u"cannot start "_s + helper + u": "_s + process.errorString() + u'\n');
        return vlm::Failed;
    }
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) {
        vlm::Err(helper + u" ended abnormally\n"_s);
        return vlm::Failed;
    }
    return process.exitCode();
}

const vlm::Registration registration({ "fill", vlm::kFillUsage, true, Run });

} // namespace
