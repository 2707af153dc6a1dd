// RunVlm: starting the built vlm as a process and collecting its output.
#include "support/vlm_process.h"

#include <QProcess>

#include "common/data_folder.h"

namespace velmora::test {

// Code is the real exit code only when the process ended by itself within timeoutMs; a timeout,
// after which the process is killed, and a crash both give -1, so a test cannot mistake either for
// an exit code the program chose.
ProcessRun RunProcess(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended)
        p.kill();
    ProcessRun run;
    run.code = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

QString VlmPath()
{
    // The folder is joined directly to "vlm", so this relies on GetProgramFolder() returning a
    // path that already ends in a separator.
    return GetProgramFolder() + QStringLiteral("vlm");
}

ProcessRun RunVlm(const QStringList& args, int timeoutMs)
{
    return RunProcess(VlmPath(), args, timeoutMs);
}

} // namespace velmora::test
