#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWebEnginePage>

class QWebEngineView;

namespace velmora {

// The page of the submission browser. Pages must not talk to the user on
// their own: alerts, confirmations and prompts are swallowed, and every new
// window a page asks for goes through the frame's pop-up rule first.
class SubmissionPage final : public QWebEnginePage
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

    // Pop-up windows opened from this page (or from pop-ups of this page)
    // that are still open.
    QList<QWebEngineView*> openPopups() const;
    void closePopups();

signals:
    void popupOpened(QWebEngineView* view);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
        QString* result) override;

private:
    void HandleNewWindow(QWebEngineNewWindowRequest& request);

    NewWindowRule m_rule;
    QList<QPointer<QWebEngineView>> m_popups;
};

} // namespace velmora
