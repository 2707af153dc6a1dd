/*
 * A web page for the submission browser that keeps script dialogs from blocking and opens popup
 * windows under a rule. Each new-window request asks the rule; unless it blocks, a new view is
 * made with its own SubmissionPage on the same profile, given the same rule, with its popupOpened
 * forwarded to this page, so the top page hears of popups at any depth. m_popups holds the views
 * this page opened. openPopups walks them recursively, and closePopups, also run by the
 * destructor, schedules them for deletion.
 */
#include "submission_page.h"

#include <QCoreApplication>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

namespace velmora {

SubmissionPage::SubmissionPage(QObject* parent)
    : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &SubmissionPage::HandleNewWindow);
}

SubmissionPage::SubmissionPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &SubmissionPage::HandleNewWindow);
}

SubmissionPage::~SubmissionPage()
{
    closePopups();
}

void SubmissionPage::setNewWindowRule(NewWindowRule rule)
{
    m_rule = std::move(rule);
}

QList<QWebEngineView*> SubmissionPage::openPopups() const
{
    QList<QWebEngineView*> open;
    for (const auto& view : m_popups) {
        if (!view)
            continue;
        open.append(view);
        if (auto* page = qobject_cast<SubmissionPage*>(view->page()))
            open.append(page->openPopups());
    }
    return open;
}

void SubmissionPage::closePopups()
{
    // The list is copied and cleared first, so m_popups is already empty while deletions are
    // pending. Each popup's page is a child of its view, so it goes with the view and closes its
    // own popups in its destructor.
    const auto popups = m_popups;
    m_popups.clear();
    for (const auto& view : popups) {
        if (view)
            view->deleteLater();
    }
}

// Alerts are dropped so that no dialog waits for a click.
void SubmissionPage::javaScriptAlert(const QUrl&, const QString&) { }

bool SubmissionPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    // The engine asks before leaving a page with an unload handler through the
    // same call; leaving must always be possible, or Next would hang.
    static const QString leaving = QCoreApplication::translate("QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    // Only the engine's translated leave-page question gets a yes; every other confirm is answered
    // no.
    return msg == leaving;
}

bool SubmissionPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    // Every prompt is cancelled.
    return false;
}

void SubmissionPage::HandleNewWindow(QWebEngineNewWindowRequest& request)
{
    // Without a rule the request is treated as Default and the popup opens.
    const NewWindowResult result = m_rule ? m_rule() : NewWindowResult::Default;
    if (result == NewWindowResult::Block)
        return; // an unanswered request opens nothing

    auto* view = new QWebEngineView;
    // Closed by the user or by the page's script, the view deletes itself, and its entry in
    // m_popups turns null.
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new SubmissionPage(profile(), view);
    page->setNewWindowRule(m_rule);
    connect(page, &SubmissionPage::popupOpened, this, &SubmissionPage::popupOpened);
    connect(page, &QWebEnginePage::windowCloseRequested, view, &QWidget::close);
    view->setPage(page);
    const QRect geometry = request.requestedGeometry();
    // The requested geometry is used only when both sides exceed 100. A 50 x 400 request gets 800
    // x 600 at the default position.
    view->resize(geometry.width() > 100 && geometry.height() > 100 ? geometry.size() : QSize(800, 600));
    if (geometry.width() > 100 && geometry.height() > 100)
        view->move(geometry.topLeft());
    request.openIn(page);
    m_popups.append(view);
    view->show();
    emit popupOpened(view);
}

} // namespace velmora
