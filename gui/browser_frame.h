#pragma once

#include <optional>

#include <QFrame>
#include <QList>
#include <QPointer>

#include "gui/frame_host.h"
#include "browser/submission_page.h"

class QEventLoop;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace velmora {

// The submission session: the current directory's page in the browser, its
// stored and live page rank, the outcome choice and Next, Stop and Finish.
// The session list `DirItem` holds row numbers of the selection window's
// directory list; the directory's cells are read from there when needed.
class TBrowserFrame final : public QFrame
{
    Q_OBJECT

public:
    using NewWindowResult = SubmissionPage::NewWindowResult;

    TBrowserFrame(FrameHost* host, const FrameBehaviour& behaviour, QWidget* parent = nullptr);
    ~TBrowserFrame() override;

    // The selection window's Next: the session list becomes these rows and the
    // first of them is shown.
    void StartSession(const QList<int>& rows);
    int SessionSize() const;
    int CurrentPosition() const; // -1 without a session

    // Applies catalogue section "Browser" (the main window calls it when shown).
    void ApplyCatalogue();

    // Handlers; the buttons call them and the main window's menu items may too.
    void NextBtnClick();
    void StopBtnClick();
    void FinishBtnClick();
    void BackToolBtnClick();
    void ForwardToolBtnClick();
    void RefreshToolBtnClick();
    void StopToolBtnClick();
    // Stops loading and ends a wait in progress (Home, the Stop tool button).
    void StopBrowser();

    // Browser events, in the terms of the session.
    void BrowserProgressChange(int progress, int maximum);
    void BrowserStatusTextChange(const QString& text);
    void BrowserCommandStateChange(int command, bool enable);
    NewWindowResult BrowserNewWindow(quint32 userActionTime);

    // Shows the live page rank of the current directory; the display stays as
    // it was when the site does not answer or gives no rank.
    void LookupLiveRank();

    QWebEngineView* Browser() const { return m_browser; }
    SubmissionPage* Page() const { return m_page; }
    bool IsBusy() const;
    bool IsWaiting() const { return !m_waits.isEmpty(); }

    // Milliseconds of the frame's clock, as compared with user action times.
    static quint32 TickCount();
    // When the user last pressed a key or a mouse button in a page.
    std::optional<quint32> LastUserAction() const { return m_lastUserAction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectBrowser();
    void WatchInput(QWidget* widget);
    void ShowDirectory(int position);
    void ShowStoredRank(const QString& cell);
    bool RecordOutcome();
    void ShowRecordError(const QString& message);
    void ShowPopupNotice(const QString& text);
    void HidePopupNotice();
    void SetPopupPanelColour(const QColor& colour);
    void WaitUntilLoaded();
    void EndWaits();
    void OpenAddress(const QString& address);
    int CurrentRow() const;

    FrameHost* m_host;
    FrameBehaviour m_behaviour;

    QGroupBox* m_infoGroup = nullptr;
    QLabel* m_currentDir = nullptr;
    QLabel* m_prText = nullptr;
    QProgressBar* m_prControl = nullptr;
    QLabel* m_prLbl = nullptr;
    QProgressBar* m_prPos = nullptr;
    QToolButton* m_backToolBtn = nullptr;
    QToolButton* m_forwardToolBtn = nullptr;
    QToolButton* m_refreshToolBtn = nullptr;
    QToolButton* m_stopToolBtn = nullptr;
    QFrame* m_popupPanel = nullptr;
    QLabel* m_popupLabel = nullptr;
    QWebEngineView* m_browser = nullptr;
    SubmissionPage* m_page = nullptr;
    QPushButton* m_stopBtn = nullptr;
    QPushButton* m_finishBtn = nullptr;
    QRadioButton* m_submitted = nullptr;
    QRadioButton* m_notSubmitted = nullptr;
    QPushButton* m_nextBtn = nullptr;
    QListWidget* m_dirItem = nullptr;
    QTimer* m_timer = nullptr;

    QString m_popupText;
    bool m_loading = false;
    std::optional<quint32> m_lastUserAction;
    QList<QEventLoop*> m_waits;
    bool m_closing = false;
};

} // namespace velmora
