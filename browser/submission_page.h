// The submission browser's page: its pop-up rule, and page dialogs swallowed.
#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QRect>

#include "browser/quiet_page.h"

namespace velmora {

// The page of the submission browser. Pages must not talk to the user on
// their own: alerts, confirmations and prompts are swallowed, and every new
// window a page asks for goes through the frame's pop-up rule first.
class SubmissionPage final : public QuietPage
{
    Q_OBJECT

public:
    enum class NewWindowResult { Allow, Block, Default };
    using NewWindowRule = std::function<NewWindowResult()>;

    explicit SubmissionPage(QObject* parent = nullptr);
    SubmissionPage(QWebEngineProfile* profile, QObject* parent);
    ~SubmissionPage() override;

    // Without a rule every new window opens.
    void setNewWindowRule(NewWindowRule rule);

    // Gives a pop-up's page a place on screen before the page loads: the
    // host takes ownership (the page's parent is the window that shows it)
    // and places it at the geometry the page asked for. Without a host no
    // pop-up opens.
    using PopupHost = std::function<void(SubmissionPage* popup, const QRect& requested)>;
    void setPopupHost(PopupHost host);

    // Pop-up pages opened from this page (or from pop-ups of this page)
    // that are still open.
    QList<SubmissionPage*> openPopups() const;
    // Closes them with the windows that show them.
    void closePopups();

signals:
    // A pop-up page has started loading in its window.
    void popupOpened(SubmissionPage* popup);

private:
    void HandleNewWindow(QWebEngineNewWindowRequest& request);

    NewWindowRule m_rule;
    PopupHost m_popupHost;
    QList<QPointer<SubmissionPage>> m_popups;
};

} // namespace velmora
