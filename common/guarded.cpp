#include "guarded.h"

#include <atomic>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMessageBox>

#include "data_folder.h"

namespace velmora {

namespace {
std::atomic<ErrorPolicy> g_policy{ErrorPolicy::Log};
}

void LogError(const QString& message)
{
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' '
        + QCoreApplication::applicationName() + QStringLiteral(": ") + message;
    fprintf(stderr, "%s\n", qUtf8Printable(line));
    QFile log(GetDataFolder() + QStringLiteral("velmora.log"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(line.toUtf8() + '\n');
}

void SetErrorPolicy(ErrorPolicy policy)
{
    g_policy = policy;
}

void ReportHandlerError(const QString& message)
{
    LogError(message);
    if (g_policy == ErrorPolicy::ShowMessage && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), message);
}

} // namespace velmora
