// Handler errors: the log line and the optional display.
#include "guarded.h"

#include <atomic>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include "data_folder.h"
#include "printable_text.h"

namespace velmora {

namespace {
// Atomic so that SetErrorDisplay and ReportHandlerError may run on different threads; null means
// errors are only logged.
std::atomic<ErrorDisplay> g_display { nullptr };
}

void LogError(const QString& message)
{
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' '
        + QCoreApplication::applicationName() + QStringLiteral(": ") + PrintableText(message);
    // Standard error is written first, so the line is still seen when the log file cannot be
    // opened. That failure is silent, because there is nowhere left to report it.
    fprintf(stderr, "%s\n", qUtf8Printable(line));
    QFile log(GetDataFolder() + QStringLiteral("velmora.log"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(line.toUtf8() + '\n');
}

void SetErrorDisplay(ErrorDisplay display)
{
    g_display = display;
}

void ReportHandlerError(const QString& message)
{
    LogError(message);
    // The atomic is read once into a local, so the null check and the call always use the same
    // pointer even if another thread changes it in between.
    if (const ErrorDisplay display = g_display)
        display(message);
}

} // namespace velmora
