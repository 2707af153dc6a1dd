// PageRefill: fills a page again when fields appear on it after a smart run.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWebEnginePage;

namespace velmora {

// A step revealed, a block shown once a category is chosen, a form built by
// script: the fill script's observer notes that fields appeared or came into
// view, and this asks the page about it at most twice a second. Each refill
// is an ordinary run (refill is called with the seed of the run that armed
// it, so the page keeps its drawn title and description), and a document is
// refilled at most kMaxRefills times, so a page that changes forever costs
// nothing noticeable. A new document ends the watch until the next Watch.
class PageRefill final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 500;
    static constexpr int kMaxRefills = 10;
    using Refill = std::function<void(quint32 seed)>;

    // Lives as the page's child.
    PageRefill(QWebEnginePage* page, Refill refill);

    // The one watcher of that page, made when first asked for.
    static PageRefill* Of(QWebEnginePage* page, const Refill& refill);

    // After a smart run on the page's current document.
    void Watch(quint32 seed);
    int Refills() const { return m_refills; }
    bool Watching() const { return m_timer.isActive(); }

private:
    void Ask();

    QPointer<QWebEnginePage> m_page;
    Refill m_refill;
    QTimer m_timer;
    quint32 m_seed = 0;
    int m_refills = 0;
    bool m_asking = false;
};

} // namespace velmora
