// The submission browser's page: pop-ups through the rule, page dialogs swallowed.
#include "browser/submission_page.h"

#include <QWebEngineNewWindowRequest>

namespace velmora {

SubmissionPage::SubmissionPage(QObject* parent)
    : QuietPage(parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &SubmissionPage::HandleNewWindow);
}

SubmissionPage::SubmissionPage(QWebEngineProfile* profile, QObject* parent)
    : QuietPage(profile, parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &SubmissionPage::HandleNewWindow);
}

// Destroying an opener also schedules all of its popups for deletion.
SubmissionPage::~SubmissionPage()
{
    closePopups();
}

void SubmissionPage::setNewWindowRule(NewWindowRule rule)
{
    m_rule = std::move(rule);
}

void SubmissionPage::setPopupHost(PopupHost host)
{
    m_popupHost = std::move(host);
}

QList<SubmissionPage*> SubmissionPage::openPopups() const
{
    QList<SubmissionPage*> open;
    // Depth-first walk: each popup is followed by its own popups, and entries that are already
    // gone are skipped.
    for (const auto& page : m_popups) {
        if (!page)
            continue;
        open.append(page);
        open.append(page->openPopups());
    }
    return open;
}

void SubmissionPage::closePopups()
{
    // The list is copied and cleared before any deletion starts. If a host has reparented a popup,
    // the parent is deleted; otherwise the page itself is.
    const auto popups = m_popups;
    m_popups.clear();
    for (const auto& page : popups) {
        if (page)
            (page->parent() ? page->parent() : static_cast<QObject*>(page))->deleteLater();
    }
}

void SubmissionPage::HandleNewWindow(QWebEngineNewWindowRequest& request)
{
    // Without a rule the result is Default; only Block refuses the request at this point.
    const NewWindowResult result = m_rule ? m_rule() : NewWindowResult::Default;
    if (result == NewWindowResult::Block)
        return; // an unanswered request opens nothing

    // Without a host, the request is likewise left unanswered.
    if (!m_popupHost)
        return;
    // The popup shares the opener's profile and inherits its rule and host, so nested popups
    // follow the same policy.
    auto* page = new SubmissionPage(profile(), nullptr);
    page->setNewWindowRule(m_rule);
    page->setPopupHost(m_popupHost);
    // Nested popupOpened signals are forwarded, so the top page announces every descendant.
    connect(page, &SubmissionPage::popupOpened, this, &SubmissionPage::popupOpened);
    m_popupHost(page, request.requestedGeometry());
    request.openIn(page);
    m_popups.append(page);
    emit popupOpened(page);
}

} // namespace velmora
