// QuietPage: a browser page whose own dialogs never reach the user.
#pragma once

#include <QWebEnginePage>

namespace velmora {

// The dialog rules the suite's pages share: alerts are swallowed,
// confirmations and prompts answered "no", except the engine's question
// before leaving a page with an unload handler, which is always "yes" (or
// a session could hang on it).
class QuietPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit QuietPage(QObject* parent = nullptr);
    QuietPage(QWebEngineProfile* profile, QObject* parent);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
        QString* result) override;
};

} // namespace velmora
