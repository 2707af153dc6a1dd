#include "gui/browser_frame.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "gui/apply_catalogue.h"
#include "common/error.h"
#include "common/guarded.h"
#include "common/page_rank.h"
#include "common/settings.h"
#include "submission/submission_record.h"

namespace velmora {

namespace {

const QColor kPopupColour(255, 251, 240);
const QColor kPopupHoverColour(255, 236, 185);
constexpr int kUserActionWindow = 1000; // ms: a new window this soon after input follows the user
constexpr int kNoticeInterval = 5000;

// A handler connected to a control: an error ends it and is logged.
template<typename F>
auto Handler(F f)
{
    return [g = guarded(std::move(f))]() { g(); };
}

QProgressBar* Gauge(const QString& name, const QString& chunkColour)
{
    auto* gauge = new QProgressBar;
    gauge->setObjectName(name);
    gauge->setRange(0, 10);
    gauge->setValue(0);
    gauge->setTextVisible(false);
    gauge->setFixedSize(110, 14);
    gauge->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #9a9a9a; background: white; }"
                                        "QProgressBar::chunk { background: %1; }")
                             .arg(chunkColour));
    return gauge;
}

QToolButton* NavButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TBrowserFrame::TBrowserFrame(FrameHost* host, const FrameBehaviour& behaviour, QWidget* parent)
    : QFrame(parent), m_host(host), m_behaviour(behaviour)
{
    setObjectName(QStringLiteral("BrowserFrame1"));
    setMinimumSize(660, 370);
    BuildControls();
    ConnectBrowser();
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        m_closing = true;
        EndWaits();
    });
    if (m_behaviour.timerRunsFromStart)
        m_timer->start();
}

TBrowserFrame::~TBrowserFrame()
{
    m_closing = true;
    EndWaits();
    m_page->closePopups();
}

void TBrowserFrame::BuildControls()
{
    m_infoGroup = new QGroupBox(m_behaviour.infoGroupCaption);
    m_infoGroup->setObjectName(QStringLiteral("InfoGroup"));
    m_currentDir = new QLabel(QStringLiteral("Free Web Directory"));
    m_currentDir->setObjectName(QStringLiteral("CurrentDir"));
    QFont bold = m_currentDir->font();
    bold.setBold(true);
    m_currentDir->setFont(bold);
    m_currentDir->setMinimumWidth(120);
    m_currentDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_prText = new QLabel(QStringLiteral("0/10"));
    m_prText->setObjectName(QStringLiteral("PrText"));
    m_prControl = Gauge(QStringLiteral("PrControl"), QStringLiteral("#2fa84f"));
    m_prLbl = new QLabel(QStringLiteral("10/10"));
    m_prLbl->setObjectName(QStringLiteral("PrLbl"));
    m_prPos = Gauge(QStringLiteral("PrPos"), QStringLiteral("#3c7fd0"));
    for (QLabel* label : {m_prText, m_prLbl})
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("10/10")) + 6);
    auto* prCaption = new QLabel(QStringLiteral("PR:"));
    prCaption->setObjectName(QStringLiteral("PrCaption"));
    auto* liveCaption = new QLabel(QStringLiteral("Live Rank:"));
    liveCaption->setObjectName(QStringLiteral("LiveRankCaption"));

    auto* info = new QHBoxLayout(m_infoGroup);
    info->setContentsMargins(8, 4, 8, 6);
    info->addWidget(m_currentDir, 1);
    info->addSpacing(12);
    info->addWidget(prCaption);
    info->addWidget(m_prControl);
    info->addWidget(m_prText);
    info->addSpacing(12);
    info->addWidget(liveCaption);
    info->addWidget(m_prPos);
    info->addWidget(m_prLbl);

    m_backToolBtn = NavButton(QStringLiteral("BackToolBtn"), QStyle::SP_ArrowBack, QStringLiteral("Back"));
    m_forwardToolBtn
        = NavButton(QStringLiteral("ForwardToolBtn"), QStyle::SP_ArrowForward, QStringLiteral("Forward"));
    m_refreshToolBtn
        = NavButton(QStringLiteral("RefreshToolBtn"), QStyle::SP_BrowserReload, QStringLiteral("Refresh"));
    m_stopToolBtn = NavButton(QStringLiteral("StopToolBtn"), QStyle::SP_BrowserStop, QStringLiteral("Stop"));
    auto* nav = new QHBoxLayout;
    nav->setSpacing(2);
    for (QToolButton* button : {m_backToolBtn, m_forwardToolBtn, m_refreshToolBtn, m_stopToolBtn}) {
        if (m_behaviour.toolButtonCaptions) {
            button->setText(button->toolTip());
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
        nav->addWidget(button);
    }
    m_backToolBtn->setEnabled(false);
    m_forwardToolBtn->setEnabled(false);
    m_stopToolBtn->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(m_infoGroup, 1);
    top->addLayout(nav);
    top->setAlignment(nav, Qt::AlignBottom);

    m_popupPanel = new QFrame;
    m_popupPanel->setObjectName(QStringLiteral("PopupPanel"));
    m_popupPanel->setAutoFillBackground(true);
    m_popupPanel->setFrameShape(QFrame::StyledPanel);
    SetPopupPanelColour(kPopupColour);
    auto* popupIcon = new QLabel;
    popupIcon->setObjectName(QStringLiteral("PopupIcon"));
    popupIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    m_popupText = QStringLiteral("Popup blocked");
    m_popupLabel = new QLabel(m_popupText);
    m_popupLabel->setObjectName(QStringLiteral("PopupLabel"));
    auto* popup = new QHBoxLayout(m_popupPanel);
    popup->setContentsMargins(6, 3, 6, 3);
    popup->addWidget(popupIcon);
    popup->addWidget(m_popupLabel, 1);
    m_popupPanel->installEventFilter(this);
    m_popupPanel->hide();

    m_browser = new QWebEngineView;
    m_browser->setObjectName(QStringLiteral("Browser"));
    m_page = new SubmissionPage(m_browser);
    m_browser->setPage(m_page);
    m_browser->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    m_browser->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    m_browser->setMinimumHeight(150);

    m_stopBtn = new QPushButton(QStringLiteral("Stop"));
    m_stopBtn->setObjectName(QStringLiteral("StopBtn"));
    m_finishBtn = new QPushButton(QStringLiteral("Finish"));
    m_finishBtn->setObjectName(QStringLiteral("FinishBtn"));
    m_finishBtn->setEnabled(false);
    m_submitted = new QRadioButton(QStringLiteral("Submitted"));
    m_submitted->setObjectName(QStringLiteral("Submitted"));
    m_submitted->setChecked(true);
    m_notSubmitted = new QRadioButton(QStringLiteral("Not submitted"));
    m_notSubmitted->setObjectName(QStringLiteral("NotSubmitted"));
    m_nextBtn = new QPushButton(QStringLiteral(" Next     "));
    m_nextBtn->setObjectName(QStringLiteral("NextBtn"));
    for (QPushButton* button : {m_stopBtn, m_finishBtn, m_nextBtn})
        button->setMinimumWidth(90);

    m_dirItem = new QListWidget(this);
    m_dirItem->setObjectName(QStringLiteral("DirItem"));
    m_dirItem->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_stopBtn);
    bottom->addWidget(m_finishBtn);
    bottom->addStretch(1);
    bottom->addWidget(m_submitted);
    bottom->addSpacing(8);
    bottom->addWidget(m_notSubmitted);
    bottom->addSpacing(16);
    bottom->addWidget(m_nextBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(m_popupPanel);
    layout->addWidget(m_browser, 1);
    layout->addLayout(bottom);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(kNoticeInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { HidePopupNotice(); });

    connect(m_nextBtn, &QPushButton::clicked, this, Handler([this] { NextBtnClick(); }));
    connect(m_stopBtn, &QPushButton::clicked, this, Handler([this] { StopBtnClick(); }));
    connect(m_finishBtn, &QPushButton::clicked, this, Handler([this] { FinishBtnClick(); }));
    connect(m_backToolBtn, &QToolButton::clicked, this, Handler([this] { BackToolBtnClick(); }));
    connect(m_forwardToolBtn, &QToolButton::clicked, this, Handler([this] { ForwardToolBtnClick(); }));
    connect(m_refreshToolBtn, &QToolButton::clicked, this, Handler([this] { RefreshToolBtnClick(); }));
    connect(m_stopToolBtn, &QToolButton::clicked, this, Handler([this] { StopToolBtnClick(); }));
}

void TBrowserFrame::ConnectBrowser()
{
    m_page->setNewWindowRule([this] {
        const quint32 never = TickCount() - quint32(kUserActionWindow) - 1;
        return BrowserNewWindow(m_lastUserAction.value_or(never));
    });
    // A pop-up gets a window of its own, shown once its page has started.
    m_page->setPopupHost([](SubmissionPage* popup, const QRect& requested) {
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
    connect(m_page, &SubmissionPage::popupOpened, this, [this](SubmissionPage* popup) {
        if (auto* view = qobject_cast<QWebEngineView*>(popup->parent())) {
            view->show();
            WatchInput(view);
        }
    });
    WatchInput(m_browser);

    // Loading becomes (progress, maximum) reports: a progress below 1 means
    // the browser is idle, so a running load never reports less than 1.
    connect(m_page, &QWebEnginePage::loadStarted, this, Handler([this] {
        m_loading = true;
        if (QWidget* proxy = m_browser->focusProxy())
            WatchInput(proxy);
        BrowserCommandStateChange(-1, true);
        BrowserProgressChange(1, 100);
    }));
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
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
        if (!m_loading)
            EndWaits();
    });
    connect(m_page, &QWebEnginePage::linkHovered, this,
        [this](const QString& url) { guarded([this, url] { BrowserStatusTextChange(url); })(); });
    QAction* back = m_page->action(QWebEnginePage::Back);
    QAction* forward = m_page->action(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this,
        [this, back] { guarded([this, back] { BrowserCommandStateChange(2, back->isEnabled()); })(); });
    connect(forward, &QAction::changed, this, [this, forward] {
        guarded([this, forward] { BrowserCommandStateChange(1, forward->isEnabled()); })();
    });
}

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
    if (watched == m_popupPanel) {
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
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_lastUserAction = TickCount();
        HidePopupNotice();
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_N && (key->modifiers() & Qt::ControlModifier))
            return true; // no new browser windows from the keyboard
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
        {QStringLiteral("BackToolBtn"), Text(m_backToolBtn)},
        {QStringLiteral("RefreshToolBtn"), Text(m_refreshToolBtn)},
        {QStringLiteral("StopToolBtn"), Text(m_stopToolBtn)},
        {QStringLiteral("ForwardToolBtn"), Text(m_forwardToolBtn)},
        {QStringLiteral("InfoGroup"), Text(m_infoGroup)},
        {QStringLiteral("FinishBtn"), Text(m_finishBtn)},
        {QStringLiteral("StopBtn"), Text(m_stopBtn)},
        {QStringLiteral("NextBtn"), Text(m_nextBtn)},
        {QStringLiteral("Submitted"), Text(m_submitted)},
    };
    if (m_behaviour.readNotSubmittedKey)
        entries.push_back({QStringLiteral("NotSubmitted"), Text(m_notSubmitted)});
    entries.push_back({QStringLiteral("PopupInfo"), [this](const QString& text) {
                           m_popupText = text;
                           m_popupLabel->setText(text);
                       }});
    velmora::ApplyCatalogue(this, QStringLiteral("Browser"), entries);
}

int TBrowserFrame::SessionSize() const
{
    return m_dirItem->count();
}

int TBrowserFrame::CurrentPosition() const
{
    return m_dirItem->currentRow();
}

int TBrowserFrame::CurrentRow() const
{
    const QListWidgetItem* item = m_dirItem->currentItem();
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

void TBrowserFrame::StartSession(const QList<int>& rows)
{
    m_dirItem->clear();
    for (int row : rows)
        m_dirItem->addItem(QString::number(row));
    if (rows.isEmpty())
        return;
    m_dirItem->setCurrentRow(0);
    const int row = CurrentRow();
    OpenAddress(m_host->directoryCell(row, 6));
    m_currentDir->setText(m_host->directoryCell(row, 0));
    m_prLbl->setText(QStringLiteral("?\?/10"));
    m_prPos->setValue(0);
    const bool last = rows.size() == 1;
    m_nextBtn->setEnabled(!last);
    m_stopBtn->setEnabled(!last);
    m_finishBtn->setEnabled(last);
    ShowStoredRank(m_host->directoryCell(row, 3));
    if (m_behaviour.lookupFirstLiveRank)
        LookupLiveRank();
}

void TBrowserFrame::ShowStoredRank(const QString& cell)
{
    m_prText->setText(cell + QStringLiteral("/10"));
    // A directory without a stored rank shows an empty gauge.
    const QString trimmed = cell.trimmed();
    bool ok = true;
    const int rank = trimmed.isEmpty() ? 0 : trimmed.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Stored page rank is not a whole number: ") + cell);
    m_prControl->setValue(qBound(0, rank, 10));
}

void TBrowserFrame::OpenAddress(const QString& address)
{
    m_loading = true;
    m_page->load(QUrl::fromUserInput(address));
}

bool TBrowserFrame::RecordOutcome()
{
    const QString title = m_currentDir->text();
    try {
        if (m_submitted->isChecked())
            MarkDirectorySubmitted(m_host->profileFile(), title);
        else if (m_notSubmitted->isChecked())
            UnmarkDirectorySubmitted(m_host->profileFile(), title);
    } catch (const Error& e) {
        ShowRecordError(e.message());
        return false;
    }
    return true;
}

void TBrowserFrame::ShowRecordError(const QString& message)
{
    LogError(message);
    m_host->showStatusText(message);
    ShowPopupNotice(message);
}

void TBrowserFrame::NextBtnClick()
{
    const int n = m_dirItem->count();
    const int i = m_dirItem->currentRow();
    if (i < 0)
        return; // no session yet: nothing on screen to record
    m_page->triggerAction(QWebEnginePage::Stop);
    if (i + 1 >= n) {
        m_nextBtn->setEnabled(false);
        m_stopBtn->setEnabled(false);
        m_finishBtn->setEnabled(true);
        return;
    }
    // Recorded before anything moves: a record that cannot be written leaves
    // the session on the directory it was.
    if (!RecordOutcome())
        return;
    m_nextBtn->setEnabled(true);
    m_stopBtn->setEnabled(true);
    m_dirItem->setCurrentRow(i + 1);
    m_finishBtn->setEnabled(false);
    const bool last = i + 1 == n - 1;
    if (last) {
        m_finishBtn->setEnabled(true);
        m_stopBtn->setEnabled(false);
        m_nextBtn->setEnabled(false);
    }
    ShowDirectory(i + 1);
    const QPointer<TBrowserFrame> alive(this);
    LookupLiveRank();
    if (!alive)
        return;
    WaitUntilLoaded();
    if (alive && m_behaviour.fillAfterWait && !m_closing)
        m_host->autoFillPage(m_page);
}

void TBrowserFrame::ShowDirectory(int position)
{
    m_dirItem->setCurrentRow(position);
    const int row = CurrentRow();
    OpenAddress(m_host->directoryCell(row, 6));
    m_currentDir->setText(m_host->directoryCell(row, 0));
    ShowStoredRank(m_host->directoryCell(row, 3));
}

void TBrowserFrame::FinishBtnClick()
{
    // The directory on screen is recorded too, or the last one of a session
    // would never be.
    if (m_dirItem->currentRow() >= 0 && !RecordOutcome())
        return;
    m_host->openReport();
}

void TBrowserFrame::StopBtnClick()
{
    if (m_behaviour.stopStopsBrowser)
        m_page->triggerAction(QWebEnginePage::Stop);
    EndWaits();
    m_host->showHomePage();
    m_host->setBrowserMenuVisible(false);
    m_host->showProgramTitleCaption();
    m_host->disableSessionCommands();
    if (m_behaviour.stopClosesProfile)
        m_host->closeProfile();
}

void TBrowserFrame::BackToolBtnClick()
{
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

void TBrowserFrame::StopBrowser()
{
    m_page->triggerAction(QWebEnginePage::Stop);
    EndWaits();
}

void TBrowserFrame::BrowserProgressChange(int progress, int maximum)
{
    if (progress < 1 || maximum <= 1) {
        m_host->setProgressPosition(1);
        m_host->setProgressVisible(false);
        m_host->setBusyCursor(false);
        if (m_host->profileName().size() >= 2)
            m_host->autoFillPage(m_page);
        return;
    }
    m_host->setProgressPosition(int(qint64(progress) * 100 / maximum));
    m_host->setProgressVisible(true);
    m_host->setBusyCursor(true);
    if (m_behaviour.loadStartHidesNotice)
        HidePopupNotice();
}

void TBrowserFrame::BrowserStatusTextChange(const QString& text)
{
    m_host->showStatusText(text);
}

void TBrowserFrame::BrowserCommandStateChange(int command, bool enable)
{
    switch (command) {
    case -1:
        m_stopToolBtn->setEnabled(IsBusy());
        m_host->setBrowserCommandEnabled(BrowserCommand::Stop, IsBusy());
        break;
    case 1:
        m_forwardToolBtn->setEnabled(enable);
        m_host->setBrowserCommandEnabled(BrowserCommand::Forward, enable);
        break;
    case 2:
        m_backToolBtn->setEnabled(enable);
        m_host->setBrowserCommandEnabled(BrowserCommand::Back, enable);
        break;
    default:
        break;
    }
}

TBrowserFrame::NewWindowResult TBrowserFrame::BrowserNewWindow(quint32 userActionTime)
{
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
    if (!m_timer->isActive())
        m_timer->start();
    return result;
}

void TBrowserFrame::LookupLiveRank()
{
    m_prPos->setMaximum(10);
    const QString address = m_host->directoryCell(CurrentRow(), 1);
    const std::optional<int> rank = LookupRank(address);
    if (!rank)
        return;
    m_prPos->setValue(*rank);
    m_prLbl->setText(LiveRankText(*rank));
}

void TBrowserFrame::ShowPopupNotice(const QString& text)
{
    m_popupLabel->setText(text);
    m_popupPanel->show();
}

void TBrowserFrame::HidePopupNotice()
{
    m_popupPanel->hide();
}

void TBrowserFrame::SetPopupPanelColour(const QColor& colour)
{
    QPalette palette = m_popupPanel->palette();
    palette.setColor(QPalette::Window, colour);
    m_popupPanel->setPalette(palette);
}

void TBrowserFrame::WaitUntilLoaded()
{
    if (!m_loading || m_closing)
        return;
    QEventLoop loop;
    m_waits.append(&loop);
    loop.exec();
    m_waits.removeOne(&loop);
}

void TBrowserFrame::EndWaits()
{
    for (QEventLoop* loop : std::as_const(m_waits))
        loop->quit();
}

} // namespace velmora
