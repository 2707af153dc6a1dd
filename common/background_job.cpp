// Runs a long computation on a worker thread while the caller's event loop keeps turning.
#include "background_job.h"

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

namespace velmora {

void RunInBackground(const std::function<void()>& job)
{
    if (!QCoreApplication::instance()) {
        job();
        return;
    }
    QEventLoop loop;
    QObject context;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        job();
        done = true;
        QMetaObject::invokeMethod(
            &context, [&] { loop.quit(); }, Qt::QueuedConnection);
    });
    if (!done)
        loop.exec();
    // The loop also returns early when the application is quitting.
    worker.join();
}

} // namespace velmora
