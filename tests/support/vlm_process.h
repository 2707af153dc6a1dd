// RunVlm: the tests' way to run the built vlm and read what it printed.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

struct ProcessRun
{
    int code = -1; // -1 when the program crashed, could not start or timed out
    QString out;
    QString err;
};

// Runs `program` with `args` and waits up to timeoutMs for it to end. The
// child inherits the environment, XDG_DATA_HOME of a TempDataFolder included.
ProcessRun RunProcess(const QString& program, const QStringList& args, int timeoutMs = 60000);
// The vlm beside the test executables.
QString VlmPath();
ProcessRun RunVlm(const QStringList& args, int timeoutMs = 60000);

} // namespace velmora::test
