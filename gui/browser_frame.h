// TBrowserFrame: the submission session in the main window (page, ranks, outcome, Next, Stop, Finish).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFrame>
#include <QList>
#include <QPointer>

#include "browser/submission_page.h"
#include "common/page_rank_provider.h"
#include "submission/program_traits.h"

class QEventLoop;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace Ui {
class BrowserFrame;
}

namespace velmora {

class SubmissionProgram;

// Navigation commands the main window mirrors in its Browser menu.
enum class BrowserCommand { Back, Forward, Stop };

// The submission session: the current directory's page in the browser, its
// stored and live page rank, the outcome choice and Next, Stop and Finish.
// The session list `DirItem` holds row numbers of the selection window's
// directory list; the directory's cells are read from there when needed.
class TBrowserFrame final : public QFrame
{
    Q_OBJECT

public:
    using NewWindowResult = SubmissionPage::NewWindowResult;

    // Cell of the selection window's directory list (0 title, 1 address,
    // 3 stored page rank, 6 submission page); empty for a row that is gone.
    using DirectoryCells = std::function<QString(int row, int column)>;

    // The program gives the frame's behaviour, the open profile (name and
    // record file) and the fill run; `cells` reads the directory list.
    TBrowserFrame(SubmissionProgram& program, DirectoryCells cells, QWidget* parent = nullptr);
    ~TBrowserFrame() override;

    // The selection window's Next: the session list becomes these rows and the
    // first of them is shown.
    // `start` > 0 resumes an interrupted session at that place.
    void StartSession(const QList<int>& rows, int start = 0);
    // From the start of a session until Finish or Stop.
    bool SessionUnderWay() const { return m_underWay; }
    // Row numbers of the session, in order.
    QList<int> SessionRows() const;
    // Asks the user a yes/no question (Stop mid-session); replaceable so
    // tests need not answer a modal box.
    using Confirm = std::function<bool(const QString& question)>;
    void SetConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    bool Ask(const QString& question);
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
    // Runs the fill once more on the page on screen (forms a page script
    // built after the load stay empty otherwise).
    void FillAgainToolBtnClick();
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
    // How long the live rank's requests may take (seconds).
    void SetRankTimeout(int seconds) { m_rankTimeout = seconds; }

    QWebEngineView* Browser() const { return m_browser; }
    SubmissionPage* Page() const { return m_page; }
    bool IsBusy() const;
    bool IsWaiting() const { return !m_waits.isEmpty(); }

    // Milliseconds of the frame's clock, as compared with user action times.
    static quint32 TickCount();
    // When the user last pressed a key or a mouse button in a page.
    std::optional<quint32> LastUserAction() const { return m_lastUserAction; }

signals:
    // Status bar: the progress bar's position (0 to 100) and whether it shows.
    void progressChanged(int position, bool visible);
    // The main window's working-in-background cursor.
    void busyChanged(bool busy);
    // Status panel 0 (a hovered link, a record that could not be written).
    void statusTextChanged(const QString& text);
    // Back, Forward and Stop of the Browser menu follow the frame's buttons.
    void browserCommandChanged(velmora::BrowserCommand command, bool enabled);
    // Stop: the session ends on the main window (home page, commands off,
    // and the profile closed where the program does that).
    void sessionStopped();
    // Finish: the report window, modally; returns once it has closed.
    void reportRequested();
    // The profile's record of a directory was written (submitted or not).
    void outcomeRecorded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectBrowser();
    void WatchInput(QWidget* widget);
    // Opens the session's directory at `position` and shows its stored rank.
    void ShowDirectory(int position);
    // The same up to the stored rank: a new session resets the live rank
    // and the buttons in between.
    void OpenDirectory(int position);
    void ResetOutcome();
    // "N of M" beside the directory's title.
    void ShowSessionPlace();
    static void SetCaption(QToolButton* button, const QString& text);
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

    std::unique_ptr<Ui::BrowserFrame> m_ui;
    SubmissionProgram& m_program;
    DirectoryCells m_cells;
    FrameBehaviour m_behaviour;

    QWebEngineView* m_browser = nullptr;
    SubmissionPage* m_page = nullptr;
    QTimer* m_timer = nullptr;

    QString m_popupText;
    QString m_placeText = QStringLiteral("%1 of %2");
    QString m_loadingText = QStringLiteral("Loading the submission page of %1");
    QString m_recordedText = QStringLiteral("Recorded: %1");
    QString m_filledText = QStringLiteral("Filled %1 fields");
    QString m_filledOneText = QStringLiteral("Filled %1 field");
    bool m_loading = false;
    std::optional<quint32> m_lastUserAction;
    QList<QEventLoop*> m_waits;
    bool m_closing = false;
    bool m_underWay = false;
    int m_rankTimeout = kRankTimeoutSeconds;
    bool m_outcomeChosen = false; // the user picked the outcome of the directory on screen
    Confirm m_confirm;
};

} // namespace velmora
