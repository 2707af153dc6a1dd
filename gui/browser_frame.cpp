// TBrowserFrame: the session, its browser events, pop-up blocking and the live page rank.
#include "gui/browser_frame.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "common/error.h"
#include "common/guarded.h"
#include "common/page_rank.h"
#include "common/settings.h"
#include "gui/apply_catalogue.h"
#include "gui/catalogue_text.h"
#include "gui/directory_list_column.h"
#include "gui/save_failure_notice.h"
#include "gui/submission_program.h"
#include "submission/submission_record.h"
#include "ui_browser_frame.h"

namespace velmora {

namespace {

// Background of the pop-up notice panel, and its colour while the pointer is over it (see
// eventFilter).
const QColor kPopupColour(255, 251, 240);
const QColor kPopupHoverColour(255, 236, 185);
constexpr int kUserActionWindow = 1000; // ms: a new window this soon after input follows the user
// Interval of m_timer, which hides the pop-up notice on each timeout.
constexpr int kNoticeInterval = 5000;

} // namespace

// setupUi must come first, since BuildControls reaches the form's widgets, and BuildControls
// creates m_page and m_timer, which ConnectBrowser and the timer start below use.
TBrowserFrame::TBrowserFrame(SubmissionProgram& program, DirectoryCells cells, QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui::BrowserFrame>())
    , m_program(program)
    , m_cells(std::move(cells))
    , m_behaviour(program.Traits().frame)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("BrowserFrame1"));
    BuildControls();
    ConnectBrowser();
    // On quit, nested waits are ended and m_closing stops NextBtnClick from filling the page after
    // its wait returns.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        m_closing = true;
        EndWaits();
    });
    // Otherwise the timer starts at the first new-window request.
    if (m_behaviour.timerRunsFromStart)
        m_timer->start();
    // A fill run may answer after the frame has gone.
    m_program.SetFillReport([frame = QPointer<TBrowserFrame>(this)](int filled) {
        if (frame)
            emit frame->statusTextChanged(
                (filled == 1 ? frame->m_filledOneText : frame->m_filledText).arg(filled));
    });
}

// The fill report is cleared first so the program keeps no callback into the frame; ending waits
// lets any nested loop in WaitUntilLoaded return.
TBrowserFrame::~TBrowserFrame()
{
    m_program.SetFillReport({});
    m_closing = true;
    EndWaits();
    m_page->closePopups();
}

void TBrowserFrame::BuildControls()
{
    // The form holds the controls; what depends on the program or the style
    // is set here.
    m_ui->InfoGroup->setTitle(m_behaviour.infoGroupCaption);
    m_ui->top->setAlignment(m_ui->nav, Qt::AlignBottom);
    // Both rank labels are wide enough for "10/10" plus 6 pixels, so the top row keeps its layout
    // whatever rank is shown.
    for (QLabel* label : { m_ui->PrText, m_ui->PrLbl })
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("10/10")) + 6);
    const std::pair<QToolButton*, QStyle::StandardPixmap> icons[] = {
        { m_ui->BackToolBtn, QStyle::SP_ArrowBack },
        { m_ui->ForwardToolBtn, QStyle::SP_ArrowForward },
        { m_ui->RefreshToolBtn, QStyle::SP_BrowserReload },
        { m_ui->StopToolBtn, QStyle::SP_BrowserStop },
        { m_ui->FillAgainToolBtn, QStyle::SP_FileDialogContentsView },
    };
    // With captions on, each tool button's tooltip from the form becomes its caption, under the
    // icon.
    for (const auto& [button, icon] : icons) {
        button->setIcon(QApplication::style()->standardIcon(icon));
        if (m_behaviour.toolButtonCaptions) {
            SetCaption(button, button->toolTip());
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
    }

    SetPopupPanelColour(kPopupColour);
    m_ui->PopupIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    // The form's label text is the block notice until the catalogue's PopupInfo replaces it.
    m_popupText = m_ui->PopupLabel->text();
    m_ui->PopupPanel->installEventFilter(this);

    m_browser = m_ui->Browser;
    m_page = new SubmissionPage(m_browser);
    m_browser->setPage(m_page);
    m_browser->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    // Scripts may ask for windows; each request then passes the new-window rule set in
    // ConnectBrowser, which decides.
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    m_browser->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);

    // The timer repeats, so an open notice is hidden at the next timeout, anywhere from at once to
    // 5 seconds after it was shown.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(kNoticeInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { HidePopupNotice(); });

    connect(m_ui->NextBtn, &QPushButton::clicked, this, guarded([this] { NextBtnClick(); }));
    connect(m_ui->StopBtn, &QPushButton::clicked, this, guarded([this] { StopBtnClick(); }));
    connect(m_ui->FinishBtn, &QPushButton::clicked, this, guarded([this] { FinishBtnClick(); }));
    connect(m_ui->BackToolBtn, &QToolButton::clicked, this, guarded([this] { BackToolBtnClick(); }));
    connect(m_ui->ForwardToolBtn, &QToolButton::clicked, this, guarded([this] { ForwardToolBtnClick(); }));
    connect(m_ui->RefreshToolBtn, &QToolButton::clicked, this, guarded([this] { RefreshToolBtnClick(); }));
    connect(m_ui->StopToolBtn, &QToolButton::clicked, this, guarded([this] { StopToolBtnClick(); }));
    connect(
        m_ui->FillAgainToolBtn, &QToolButton::clicked, this, guarded([this] { FillAgainToolBtnClick(); }));
    // A click on either outcome marks it as the user's, after which loadingChanged no longer
    // overrides it.
    for (QRadioButton* outcome : { m_ui->Submitted, m_ui->NotSubmitted })
        connect(outcome, &QRadioButton::clicked, this, [this] { m_outcomeChosen = true; });
}

void TBrowserFrame::ConnectBrowser()
{
    // With no user input yet, the rule gets a time just over the window ago, so the request counts
    // as not following input: at tick 200000 it passes 198999, and 200000 - 198999 = 1001 > 1000.
    m_page->setNewWindowRule([this] {
        const quint32 never = TickCount() - quint32(kUserActionWindow) - 1;
        return BrowserNewWindow(m_lastUserAction.value_or(never));
    });
    // A pop-up gets a window of its own, shown once its page has started.
    m_page->setPopupHost([](SubmissionPage* popup, const QRect& requested) {
        // The view deletes itself on close, and the pop-up page, reparented to it, goes with it;
        // the page's own close request closes the view. A requested size is kept only if both
        // sides exceed 100 pixels, else 800 by 600 is used.
        auto* view = new QWebEngineView;
        view->setAttribute(Qt::WA_DeleteOnClose);
        popup->setParent(view);
        connect(popup, &QWebEnginePage::windowCloseRequested, view, &QWidget::close);
        view->setPage(popup);
        const bool sized = requested.width() > 100 && requested.height() > 100;
        view->resize(sized ? requested.size() : QSize(800, 600));
        if (sized)
            view->move(requested.topLeft());
    });
    // Input in a pop-up also counts as a user action for later window requests.
    connect(m_page, &SubmissionPage::popupOpened, this, [this](SubmissionPage* popup) {
        if (auto* view = qobject_cast<QWebEngineView*>(popup->parent())) {
            view->show();
            WatchInput(view);
        }
    });
    WatchInput(m_browser);

    // Loading becomes (progress, maximum) reports: a progress below 1 means
    // the browser is idle, so a running load never reports less than 1.
    connect(m_page, &QWebEnginePage::loadStarted, this, guarded([this] {
        m_loading = true;
        // Each load watches the view's focus proxy if it has one by then.
        if (QWidget* proxy = m_browser->focusProxy())
            WatchInput(proxy);
        // Command -1 refreshes the Stop button from m_loading, so it enables at once; progress
        // starts at 1 of 100, above the idle value.
        BrowserCommandStateChange(-1, true);
        BrowserProgressChange(1, 100);
    }));
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        // A 0% report is raised to 1 so a running load is never read as idle; reports after the
        // load has ended are dropped.
        if (m_loading)
            guarded([this, percent] { BrowserProgressChange(qMax(percent, 1), 100); })();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        // A load that replaced another finishes the old one first; the wait
        // goes on while the browser is still busy with the new one.
        m_loading = m_page->isLoading();
        guarded([this] {
            BrowserCommandStateChange(-1, true);
            if (!m_loading)
                BrowserProgressChange(0, 0);
        })();
        // Only the final load of a chain wakes WaitUntilLoaded.
        if (!m_loading)
            EndWaits();
    });
    // Until the user picks an outcome, it follows the last load of the page on
    // screen: a page that never arrived cannot have been submitted.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // The outcome follows loads only before the user has chosen and while a directory is on
        // screen; other statuses leave it as it is.
        if (m_outcomeChosen || CurrentPosition() < 0)
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            m_ui->NotSubmitted->setChecked(true);
        else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            m_ui->Submitted->setChecked(true);
    });
    connect(m_page, &QWebEnginePage::linkHovered, this,
        [this](const QString& url) { guarded([this, url] { BrowserStatusTextChange(url); })(); });
    // The page's Back and Forward actions change state as history grows; commands 2 and 1 pass
    // that state to the buttons and the menu.
    QAction* back = m_page->action(QWebEnginePage::Back);
    QAction* forward = m_page->action(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this,
        [this, back] { guarded([this, back] { BrowserCommandStateChange(2, back->isEnabled()); })(); });
    connect(forward, &QAction::changed, this, [this, forward] {
        guarded([this, forward] { BrowserCommandStateChange(1, forward->isEnabled()); })();
    });
}

// Filters the widget and its current descendants; children added later are caught through
// ChildAdded in eventFilter.
void TBrowserFrame::WatchInput(QWidget* widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TBrowserFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The notice panel's enter and leave only switch its colour; its events are not counted as
    // user input.
    if (watched == m_ui->PopupPanel) {
        if (event->type() == QEvent::Enter)
            SetPopupPanelColour(kPopupHoverColour);
        else if (event->type() == QEvent::Leave)
            SetPopupPanelColour(kPopupColour);
        return QFrame::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // The engine puts its render widget into the view once it has a page.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            WatchInput(static_cast<QWidget*>(child));
        break;
    }
    // A click or touch in a watched widget stamps the user action time used by the new-window rule
    // and hides the notice.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_lastUserAction = TickCount();
        HidePopupNotice();
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+N is swallowed both as a shortcut override and as a key press, so neither the
        // engine nor a shortcut sees it.
        if (key->key() == Qt::Key_N && (key->modifiers() & Qt::ControlModifier))
            return true; // no new browser windows from the keyboard
        // Only the key press stamps the time; the override that comes before it is not counted.
        if (event->type() == QEvent::KeyPress)
            m_lastUserAction = TickCount();
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

quint32 TBrowserFrame::TickCount()
{
    // Started on the first call and shared by all frames, so the first value is 100000; the cut to
    // 32 bits wraps after about 49.7 days, and a difference of two ticks stays right across the
    // wrap.
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // Wraps like the system tick count; only differences are compared.
    return quint32(clock.elapsed() + 100000);
}

void TBrowserFrame::ApplyCatalogue()
{
    std::vector<CatalogueEntry> entries = {
        { QStringLiteral("BackToolBtn"), Text(m_ui->BackToolBtn) },
        { QStringLiteral("RefreshToolBtn"), Text(m_ui->RefreshToolBtn) },
        { QStringLiteral("StopToolBtn"), Text(m_ui->StopToolBtn) },
        { QStringLiteral("ForwardToolBtn"), Text(m_ui->ForwardToolBtn) },
        { QStringLiteral("InfoGroup"), Text(m_ui->InfoGroup) },
        { QStringLiteral("FinishBtn"), Text(m_ui->FinishBtn) },
        { QStringLiteral("StopBtn"), Text(m_ui->StopBtn) },
        { QStringLiteral("NextBtn"), Text(m_ui->NextBtn) },
        { QStringLiteral("Submitted"), Text(m_ui->Submitted) },
    };
    // The NotSubmitted key is read only where the program's behaviour asks for it; otherwise the
    // form's text stays.
    if (m_behaviour.readNotSubmittedKey)
        entries.push_back({ QStringLiteral("NotSubmitted"), Text(m_ui->NotSubmitted) });
    // PopupInfo updates the label now and m_popupText, which later block notices show.
    entries.push_back({ QStringLiteral("PopupInfo"), [this](const QString& text) {
                           m_popupText = text;
                           m_ui->PopupLabel->setText(text);
                       } });
    velmora::ApplyCatalogue(this, QStringLiteral("Browser"), entries);
    // A text of our own: a catalogue that lacks it keeps the English one.
    const QString fill = CatalogueText(
        QStringLiteral("Browser"), QStringLiteral("FillAgainToolBtn"), QStringLiteral("Fill again"));
    m_ui->FillAgainToolBtn->setToolTip(fill);
    const QString browser = QStringLiteral("Browser");
    // These patterns are filled with arg() when used; a translation without its %1 marker shows no
    // number.
    m_placeText = CatalogueText(browser, QStringLiteral("SessionPosition"), QStringLiteral("%1 of %2"));
    m_loadingText = CatalogueText(
        browser, QStringLiteral("LoadingPage"), QStringLiteral("Loading the submission page of %1"));
    m_recordedText = CatalogueText(browser, QStringLiteral("Recorded"), QStringLiteral("Recorded: %1"));
    m_filledText = CatalogueText(browser, QStringLiteral("FilledFields"), QStringLiteral("Filled %1 fields"));
    m_filledOneText
        = CatalogueText(browser, QStringLiteral("FilledField"), QStringLiteral("Filled %1 field"));
    // Redraws "N of M" at once with the new pattern.
    ShowSessionPlace();
    if (m_behaviour.toolButtonCaptions)
        SetCaption(m_ui->FillAgainToolBtn, fill);
}

void TBrowserFrame::SetCaption(QToolButton* button, const QString& text)
{
    // A long caption of several words takes two lines, or the buttons crowd
    // the counter and the gauges off the top row.
    const int wide = button->fontMetrics().horizontalAdvance(QStringLiteral("Refresh")) * 3 / 2;
    QString caption = text;
    if (button->fontMetrics().horizontalAdvance(text) > wide) {
        int best = -1;
        for (int i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1))
            if (best < 0 || qAbs(i * 2 - text.size()) < qAbs(best * 2 - text.size()))
                best = i;
        if (best >= 0)
            caption[best] = u'\n';
    }
    button->setText(caption);
}

int TBrowserFrame::SessionSize() const
{
    return m_ui->DirItem->count();
}

int TBrowserFrame::CurrentPosition() const
{
    return m_ui->DirItem->currentRow();
}

int TBrowserFrame::CurrentRow() const
{
    // Throws when no entry is current or its text is not a whole number, so callers need a session
    // on screen.
    const QListWidgetItem* item = m_ui->DirItem->currentItem();
    if (!item)
        throw Error(QStringLiteral("No directory is on screen"));
    bool ok = false;
    const int row = item->text().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Bad session entry: ") + item->text());
    return row;
}

bool TBrowserFrame::IsBusy() const
{
    return m_loading;
}

QList<int> TBrowserFrame::SessionRows() const
{
    QList<int> rows;
    // An entry that is not a number gives 0 here, with no error.
    for (int i = 0; i < m_ui->DirItem->count(); ++i)
        rows.append(m_ui->DirItem->item(i)->text().toInt());
    return rows;
}

bool TBrowserFrame::Ask(const QString& question)
{
    // The default box answers No unless Yes is clicked.
    if (m_confirm)
        return m_confirm(question);
    return QMessageBox::question(window(), QApplication::applicationDisplayName(), question,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TBrowserFrame::StartSession(const QList<int>& rows, int start)
{
    // The list is cleared and refilled even for an empty list, which leaves no session under way
    // and the buttons as they were.
    m_ui->DirItem->clear();
    for (int row : rows)
        m_ui->DirItem->addItem(QString::number(row));
    m_underWay = !rows.isEmpty();
    if (rows.isEmpty())
        return;
    // Only a start from 1 to size-1 resumes; 0, a negative or a too large start begins at the
    // first row. Resuming 5 rows at 4 leaves only Finish enabled, and looks up no live rank.
    if (start > 0 && start < rows.size()) {
        // Resumed: the directory where the session stopped, as Next shows it.
        m_ui->FillAgainToolBtn->setEnabled(true);
        const bool last = start == rows.size() - 1;
        m_ui->NextBtn->setEnabled(!last);
        m_ui->StopBtn->setEnabled(!last);
        m_ui->FinishBtn->setEnabled(last);
        m_ui->PrLbl->setText(QStringLiteral("?\?/10"));
        m_ui->PrPos->setValue(0);
        ShowDirectory(start);
        return;
    }
    // A fresh start opens row 0 and reads its stored rank; the live rank is fetched only where the
    // behaviour asks for it.
    m_ui->FillAgainToolBtn->setEnabled(true);
    OpenDirectory(0);
    m_ui->PrLbl->setText(QStringLiteral("?\?/10"));
    m_ui->PrPos->setValue(0);
    const bool last = rows.size() == 1;
    m_ui->NextBtn->setEnabled(!last);
    m_ui->StopBtn->setEnabled(!last);
    m_ui->FinishBtn->setEnabled(last);
    ShowStoredRank(m_cells(CurrentRow(), ListPageRank));
    if (m_behaviour.lookupFirstLiveRank)
        LookupLiveRank();
}

void TBrowserFrame::ShowStoredRank(const QString& cell)
{
    // The label shows the cell as it stands; the gauge takes its number: "" gives 0, " 7 " gives
    // 7, 15 is capped at 10, -3 is raised to 0, and "abc" throws.
    m_ui->PrText->setText(cell + QStringLiteral("/10"));
    // A directory without a stored rank shows an empty gauge.
    const QString trimmed = cell.trimmed();
    bool ok = true;
    const int rank = trimmed.isEmpty() ? 0 : trimmed.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Stored page rank is not a whole number: ") + cell);
    m_ui->PrControl->setValue(qBound(0, rank, 10));
}

void TBrowserFrame::OpenAddress(const QString& address)
{
    // Set before the load so a wait begun at once does not return before loadStarted arrives.
    m_loading = true;
    m_page->load(QUrl::fromUserInput(address));
}

bool TBrowserFrame::RecordOutcome()
{
    // With neither outcome checked nothing is written and the result is still true; only a failed
    // write returns false.
    const QString title = m_ui->CurrentDir->text();
    try {
        if (m_ui->Submitted->isChecked()) {
            MarkDirectorySubmitted(m_program.ProfileFile(), title);
            emit statusTextChanged(m_recordedText.arg(title));
            emit outcomeRecorded();
        } else if (m_ui->NotSubmitted->isChecked()) {
            UnmarkDirectorySubmitted(m_program.ProfileFile(), title);
            emit outcomeRecorded();
        }
    } catch (const Error& e) {
        ShowRecordError(e.message());
        return false;
    }
    return true;
}

void TBrowserFrame::ShowRecordError(const QString& message)
{
    // A failed record is reported four ways: the log, the status panel, the save-failure notice
    // and the pop-up panel.
    LogError(message);
    emit statusTextChanged(message);
    SaveFailureNotice::Announce(SavedData::Record, message);
    ShowPopupNotice(message);
}

void TBrowserFrame::NextBtnClick()
{
    const int n = m_ui->DirItem->count();
    const int i = m_ui->DirItem->currentRow();
    if (i < 0)
        return; // no session yet: nothing on screen to record
    // The page on screen stops loading before the session moves.
    m_page->triggerAction(QWebEnginePage::Stop);
    // On the last directory Next only hands over to Finish, which records it; nothing is recorded
    // here.
    if (i + 1 >= n) {
        m_ui->NextBtn->setEnabled(false);
        m_ui->StopBtn->setEnabled(false);
        m_ui->FinishBtn->setEnabled(true);
        return;
    }
    // Recorded before anything moves: a record that cannot be written leaves
    // the session on the directory it was.
    if (!RecordOutcome())
        return;
    m_ui->NextBtn->setEnabled(true);
    m_ui->StopBtn->setEnabled(true);
    m_ui->DirItem->setCurrentRow(i + 1);
    m_ui->FinishBtn->setEnabled(false);
    // With 3 rows, Next from position 1 reaches 2, the last, and only Finish stays enabled.
    const bool last = i + 1 == n - 1;
    if (last) {
        m_ui->FinishBtn->setEnabled(true);
        m_ui->StopBtn->setEnabled(false);
        m_ui->NextBtn->setEnabled(false);
    }
    ShowDirectory(i + 1);
    // The frame can be destroyed while the rank lookup or the wait runs, so it is checked after
    // each before members are touched; a quit during the wait also skips the fill.
    const QPointer<TBrowserFrame> alive(this);
    LookupLiveRank();
    if (!alive)
        return;
    WaitUntilLoaded();
    if (alive && m_behaviour.fillAfterWait && !m_closing)
        m_program.AutoFillPage(m_page);
}

void TBrowserFrame::ShowDirectory(int position)
{
    OpenDirectory(position);
    ShowStoredRank(m_cells(CurrentRow(), ListPageRank));
}

void TBrowserFrame::OpenDirectory(int position)
{
    // The current row is set first because CurrentRow reads it; the outcome is reset before the
    // new page starts loading.
    m_ui->DirItem->setCurrentRow(position);
    const int row = CurrentRow();
    ResetOutcome();
    OpenAddress(m_cells(row, ListSubmitForm));
    m_ui->CurrentDir->setText(m_cells(row, ListTitle));
    m_ui->CurrentDir->setToolTip(m_ui->CurrentDir->text());
    ShowSessionPlace();
    emit statusTextChanged(m_loadingText.arg(m_ui->CurrentDir->text()));
}

void TBrowserFrame::ResetOutcome()
{
    // Each directory starts afresh: a choice made for the last one said
    // nothing about this one.
    m_outcomeChosen = false;
    m_ui->Submitted->setChecked(true);
}

void TBrowserFrame::ShowSessionPlace()
{
    const int position = m_ui->DirItem->currentRow();
    // Without a session the place text is cleared; position 2 of 7 rows shows "3 of 7".
    if (position < 0) {
        m_ui->SessionPosition->clear();
        return;
    }
    m_ui->SessionPosition->setText(m_placeText.arg(position + 1).arg(m_ui->DirItem->count()));
}

void TBrowserFrame::FinishBtnClick()
{
    // The directory on screen is recorded too, or the last one of a session
    // would never be.
    if (m_ui->DirItem->currentRow() >= 0 && !RecordOutcome())
        return;
    // The session ends only once the record has succeeded; a failed write keeps it under way.
    m_underWay = false;
    emit reportRequested();
}

void TBrowserFrame::StopBtnClick()
{
    // The question is asked only mid-session; a No leaves everything unchanged, and with no
    // session Stop just ends it.
    if (m_underWay
        && !Ask(CatalogueText(QStringLiteral("Browser"), QStringLiteral("StopQuestion"),
            QStringLiteral("Stop this session? The directories not reached yet stay unrecorded."))))
        return;
    m_underWay = false;
    // Whether Stop also halts the page depends on the program's behaviour; waits end either way.
    if (m_behaviour.stopStopsBrowser)
        m_page->triggerAction(QWebEnginePage::Stop);
    EndWaits();
    emit sessionStopped();
}

void TBrowserFrame::BackToolBtnClick()
{
    // Back and Forward do nothing where the history has no entry that way.
    if (m_page->history()->canGoBack())
        m_page->triggerAction(QWebEnginePage::Back);
}

void TBrowserFrame::ForwardToolBtnClick()
{
    if (m_page->history()->canGoForward())
        m_page->triggerAction(QWebEnginePage::Forward);
}

void TBrowserFrame::RefreshToolBtnClick()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void TBrowserFrame::StopToolBtnClick()
{
    StopBrowser();
}

void TBrowserFrame::FillAgainToolBtnClick()
{
    // The same rule as the fill after a load: a session and a profile.
    if (CurrentPosition() < 0 || m_program.ProfileName().size() < 2)
        return;
    m_program.AutoFillPage(m_page);
}

void TBrowserFrame::StopBrowser()
{
    // The wait ends even if the stopped load never reports that it finished.
    m_page->triggerAction(QWebEnginePage::Stop);
    EndWaits();
}

void TBrowserFrame::BrowserProgressChange(int progress, int maximum)
{
    // A progress below 1 or a maximum of 1 or less means idle: the bar hides, the cursor returns,
    // and with a profile name of two or more characters the page is filled. Otherwise 37 of 100
    // shows 37; the product is taken in 64 bits so a large progress cannot overflow.
    if (progress < 1 || maximum <= 1) {
        emit progressChanged(1, false);
        emit busyChanged(false);
        if (m_program.ProfileName().size() >= 2)
            m_program.AutoFillPage(m_page);
        return;
    }
    emit progressChanged(int(qint64(progress) * 100 / maximum), true);
    emit busyChanged(true);
    if (m_behaviour.loadStartHidesNotice)
        HidePopupNotice();
}

void TBrowserFrame::BrowserStatusTextChange(const QString& text)
{
    emit statusTextChanged(text);
}

void TBrowserFrame::BrowserCommandStateChange(int command, bool enable)
{
    switch (command) {
    case -1:
        // For -1 the Stop state comes from IsBusy and enable is ignored; commands other than -1, 1
        // and 2 change nothing.
        m_ui->StopToolBtn->setEnabled(IsBusy());
        emit browserCommandChanged(BrowserCommand::Stop, IsBusy());
        break;
    case 1:
        m_ui->ForwardToolBtn->setEnabled(enable);
        emit browserCommandChanged(BrowserCommand::Forward, enable);
        break;
    case 2:
        m_ui->BackToolBtn->setEnabled(enable);
        emit browserCommandChanged(BrowserCommand::Back, enable);
        break;
    default:
        break;
    }
}

TBrowserFrame::NewWindowResult TBrowserFrame::BrowserNewWindow(quint32 userActionTime)
{
    // Without pop-up blocking the engine's default applies. With it, a request 400 ms after input
    // is allowed and hides the notice; one 1500 ms after is blocked and shows it.
    NewWindowResult result = NewWindowResult::Default;
    if (GetPopupBlocking()) {
        const quint32 elapsed = TickCount() - userActionTime;
        if (elapsed > quint32(kUserActionWindow)) {
            result = NewWindowResult::Block;
            ShowPopupNotice(m_popupText);
        } else {
            result = NewWindowResult::Allow;
            HidePopupNotice();
        }
    }
    // The timer is started if idle so a shown notice is later hidden.
    if (!m_timer->isActive())
        m_timer->start();
    return result;
}

void TBrowserFrame::LookupLiveRank()
{
    // The gauge's scale is set to 10 before the lookup, whatever its answer.
    m_ui->PrPos->setMaximum(10);
    const QString address = m_cells(CurrentRow(), ListUrl);
    const std::optional<int> rank = LookupRank(address, m_rankTimeout);
    if (!rank)
        return;
    m_ui->PrPos->setValue(*rank);
    m_ui->PrLbl->setText(LiveRankText(*rank));
}

void TBrowserFrame::ShowPopupNotice(const QString& text)
{
    m_ui->PopupLabel->setText(text);
    m_ui->PopupPanel->show();
}

void TBrowserFrame::HidePopupNotice()
{
    m_ui->PopupPanel->hide();
}

void TBrowserFrame::SetPopupPanelColour(const QColor& colour)
{
    QPalette palette = m_ui->PopupPanel->palette();
    palette.setColor(QPalette::Window, colour);
    m_ui->PopupPanel->setPalette(palette);
}

void TBrowserFrame::WaitUntilLoaded()
{
    // Returns at once when nothing loads or the frame is closing; otherwise a nested event loop
    // runs until EndWaits quits it, and other events, this frame's destruction among them, may be
    // handled meanwhile.
    if (!m_loading || m_closing)
        return;
    QEventLoop loop;
    // The loop is registered so EndWaits can reach it, and removed after it returns; nested waits
    // each add their own.
    m_waits.append(&loop);
    loop.exec();
    m_waits.removeOne(&loop);
}

void TBrowserFrame::EndWaits()
{
    // Every registered loop is told to quit; each exec returns once control gets back to it.
    // std::as_const keeps the list from detaching.
    for (QEventLoop* loop : std::as_const(m_waits))
        loop->quit();
}

} // namespace velmora
