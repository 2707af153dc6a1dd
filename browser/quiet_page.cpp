// QuietPage: page dialogs swallowed, leaving a page always allowed.
#include "browser/quiet_page.h"

#include <QCoreApplication>

#include "browser/page_restrictions.h"

namespace velmora {

QuietPage::QuietPage(QObject* parent)
    : QWebEnginePage(parent)
{
    RestrictPage(this);
}

QuietPage::QuietPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    RestrictPage(this);
}

void QuietPage::javaScriptAlert(const QUrl&, const QString&) { }

bool QuietPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    // The engine asks before leaving a page with an unload handler through
    // the same call.
    static const QString leaving = QCoreApplication::translate("QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    return msg == leaving;
}

bool QuietPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

} // namespace velmora
