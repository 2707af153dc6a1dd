// Asks the page whether fields appeared since the last smart run, and fills it again when they did.
#include "browser/fill_engine_refill.h"

#include <QWebEnginePage>
#include <QWebEngineScript>

#include "browser/script_resources.h"

namespace velmora {

PageRefill::PageRefill(QWebEnginePage* page, Refill refill)
    : QObject(page)
    , m_page(page)
    , m_refill(std::move(refill))
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PageRefill::Ask);
    // A load stops the polling and resets the count, so each new document starts with a fresh
    // budget of kMaxRefills refills. Polling resumes only on the next Watch call.
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_timer.stop();
        m_refills = 0;
    });
}

PageRefill* PageRefill::Of(QWebEnginePage* page, const Refill& refill)
{
    // Only direct children are searched, and an existing watcher is returned unchanged, so the
    // refill passed on later calls is ignored.
    if (PageRefill* existing = page->findChild<PageRefill*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PageRefill(page, refill);
}

void PageRefill::Watch(quint32 seed)
{
    m_seed = seed;
    // Once the cap is reached, Watch only records the seed until a load resets the count.
    if (m_refills < kMaxRefills && !m_timer.isActive())
        m_timer.start();
}

void PageRefill::Ask()
{
    // m_asking allows at most one question in flight. A tick that comes before the page has
    // answered is dropped, not queued.
    if (!m_page || m_asking)
        return;
    if (m_refills >= kMaxRefills) {
        m_timer.stop();
        return;
    }
    static const QString script
        = PageScript(QStringLiteral("fill_changed.js")).trimmed() + QStringLiteral("();");
    m_asking = true;
    // The answer may arrive after this watcher has been deleted along with its page.
    QPointer<PageRefill> self(this);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self](const QVariant& changed) {
        if (!self)
            return;
        self->m_asking = false;
        // Any answer that does not convert to true leaves the count unchanged.
        if (!changed.toBool() || self->m_refills >= kMaxRefills)
            return;
        ++self->m_refills;
        // With kMaxRefills at 10, the tenth positive answer stops the timer and still runs that
        // tenth refill.
        if (self->m_refills >= kMaxRefills)
            self->m_timer.stop();
        self->m_refill(self->m_seed);
    });
}

} // namespace velmora
