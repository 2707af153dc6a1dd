// ModalAnswerer: answers the modal windows a test's click opens, one after the other, without blocking.
#pragma once

#include <deque>
#include <functional>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora::test {

// Each answer gets the next modal window that shows up, in order; windows
// already visible when the answerer is made are left alone. The timer only
// looks and never waits, so nested event loops end as they should.
class ModalAnswerer final
{
public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswerer()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_ignored << w;
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }
    // Queue an answer; answering starts with the first.
    ModalAnswerer& then(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        m_timer.start();
        return *this;
    }
    bool done() const { return m_answers.empty(); }
    // The windows answered, in order (their object names).
    QStringList seen;

private:
    void Tick()
    {
        if (m_last && !m_last->isVisible())
            m_last = nullptr; // it may come back and be answered again
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last || m_ignored.contains(modal)
            || m_answers.empty())
            return;
        m_last = modal;
        seen << modal->objectName();
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        if (m_answers.empty())
            m_timer.stop();
        answer(modal);
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    QPointer<QWidget> m_last;
    QList<QWidget*> m_ignored;
};

} // namespace velmora::test
