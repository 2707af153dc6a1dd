// The sitemap ping window of Elvane.
#include "ping.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include "common/catalogue.h"
#include "common/endpoints.h"
#include "common/error.h"
#include "common/guarded.h"
#include "common/http_client.h"
#include "common/index_now.h"
#include "common/own_settings.h"
#include "common/sitemap_ping.h"
#include "common/sitemap_reader.h"
#include "ui_ping.h"

using namespace Qt::StringLiterals;

// Resources of a static library are registered explicitly, outside any namespace.
static void InitResources()
{
    // Q_INIT_RESOURCE must be used outside any namespace; the TPing constructor calls this once
    // per process.
    Q_INIT_RESOURCE(sitemap_ping);
}

namespace velmora {

namespace {

// The catalogue section from which the window's texts and run texts are read.
const QString kSection = u"Ping"_s;
// The IndexNow row's caption is also its key: PingBtnClick compares row text with it to choose
// IndexNowRow.
const QString kIndexNowRow = u"IndexNow"_s;
// kSettingsSection and kKeySetting are where the IndexNow key is kept between runs.
const QString kSettingsSection = u"Elvane"_s;
const QString kKeySetting = u"IndexNowKey"_s;

// Run-time texts beyond "Ok" and "Failed", which have no built-in text.
const QString kRobotsListed = u"RobotsListed"_s;
// Each run-text key is looked up in the catalogue, or given its English from RunTexts when no
// catalogue is read.
const QString kRobotsNotListed = u"RobotsNotListed"_s;
const QString kRobotsMissing = u"RobotsMissing"_s;
const QString kRobotsFailed = u"RobotsFailed"_s;
const QString kSent = u"IndexNowSent"_s;
const QString kSentCut = u"IndexNowCut"_s;
const QString kSitemapsRead = u"IndexNowSitemapsRead"_s;
const QString kOutOfTime = u"IndexNowOutOfTime"_s;
const QString kKeyFileTitle = u"KeyFileTitle"_s;
const QString kKeyFileFailed = u"KeyFileFailed"_s;

// Maps each problem to its run-text key; None gives an empty key, and RunText then finds no text
// for it.
QString ProblemKey(IndexNowProblem problem)
{
    switch (problem) {
    case IndexNowProblem::None:
        return {};
    case IndexNowProblem::InvalidKey:
        return u"IndexNowInvalidKey"_s;
    case IndexNowProblem::InvalidAddress:
        return u"IndexNowInvalidAddress"_s;
    case IndexNowProblem::SitemapUnreadable:
        return u"IndexNowSitemapUnreadable"_s;
    case IndexNowProblem::NoAddresses:
        return u"IndexNowNoAddresses"_s;
    case IndexNowProblem::BadRequest:
        return u"IndexNowBadRequest"_s;
    case IndexNowProblem::KeyNotValid:
        return u"IndexNowKeyNotValid"_s;
    case IndexNowProblem::Unprocessable:
        return u"IndexNowUnprocessable"_s;
    case IndexNowProblem::TooManyRequests:
        return u"IndexNowTooManyRequests"_s;
    case IndexNowProblem::OtherStatus:
        return u"IndexNowOtherStatus"_s;
    case IndexNowProblem::NoAnswer:
        return u"IndexNowNoAnswer"_s;
    case IndexNowProblem::Cancelled:
        return u"IndexNowCancelled"_s;
    }
    // Reached only when a value matches none of the enumerators.
    return {};
}

// Placeholders filled by hand: QString::arg would also expand marks that an
// address or an error text carries.
QString Fill(QString text, const QString& first, const QString& second = {})
{
    // %2 is replaced before %1, so a "%2" inside first stays as it is; for example Fill("%1
    // addresses sent.", "12") gives "12 addresses sent.".
    text.replace(u"%2"_s, second);
    return text.replace(u"%1"_s, first);
}

// While a run waits for the network the window keeps painting but takes no
// input, as the run expects the list and the address to stay as they were.
class InputBlocker final : public QObject
{
public:
    // `open` (Cancel) still takes the mouse and keys.
    InputBlocker(QWidget* window, QWidget* open)
        : m_window(window)
        , m_open(open)
    {
        // An application-wide filter sees events for every object before they are delivered; the
        // blocker lives on PingBtnClick's stack, so the filter goes when the run returns.
        qApp->installEventFilter(this);
    }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Returning true swallows the event: input to any widget of this window except the
            // open one. Paint and other events, and input to other windows, pass through.
            return widget && widget->window() == m_window && widget != m_open;
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
    QWidget* m_open;
};

} // namespace

TPing::TPing(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TPing>())
{
    // The static's initialiser runs only once, so the resources are registered once however many
    // TPing windows are made.
    static const bool registered = (InitResources(), true);
    Q_UNUSED(registered);
    m_ui->setupUi(this);
    setWindowIcon(QIcon(u":/sitemap_ping/elvane.svg"_s));
    m_ui->Logo->setPixmap(windowIcon().pixmap(52, 52));

    // The white header of the design, with the program's name in large type.
    m_ui->Header->setStyleSheet(
        u"QFrame#Header { background: #ffffff; border: none; border-bottom: 1px solid #d5dadf; }"
        "QLabel#ProgramLbl { color: #1d2b36; } QLabel#HeaderText { color: #5a6772; }"_s);
    QFont big = m_ui->ProgramLbl->font();
    big.setPointSizeF(big.pointSizeF() * 1.7);
    big.setBold(true);
    m_ui->ProgramLbl->setFont(big);

    // Five engines and IndexNow, all unticked; the caption is the engine's key.
    for (const QString& caption :
        { u"Google"_s, u"Yahoo"_s, u"Bing"_s, u"Ask"_s, u"Moreover"_s, kIndexNowRow }) {
        // Column 0 holds the caption and column 1 the status; the caption is also what
        // FindPingEngine and PingBtnClick match, so it must not be translated.
        auto* row = new QTreeWidgetItem(m_ui->slist, { caption, QString() });
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        row->setTextAlignment(1, Qt::AlignCenter);
    }
    QHeaderView* columns = m_ui->slist->header();
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
    columns->setSectionResizeMode(1, QHeaderView::Fixed);
    columns->resizeSection(1, 150);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->slist->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // Grid lines; a style sheet on items also takes over their selection colours.
    m_ui->slist->setStyleSheet(
        u"QTreeView::item { border-bottom: 1px solid #e3e6e9; border-right: 1px solid #e3e6e9; "
        "padding: 3px 2px; }"
        "QTreeView::item:selected { background: #dcebf7; color: #1d2b36; }"_s);
    const int rowHeight = m_ui->slist->sizeHintForRow(0);
    // Fits the header and every row with no room to spare, to go with the hidden scroll bar; for
    // example, header 24, rows 26, frame 1 gives 24 + 156 + 2 + 2 = 184.
    m_ui->slist->setFixedHeight(columns->sizeHint().height() + rowHeight * m_ui->slist->topLevelItemCount()
        + 2 + 2 * m_ui->slist->frameWidth());
    m_ui->slist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Two lines of room, so a two-line robots message does not resize the window.
    m_ui->RobotsLbl->setMinimumHeight(2 * fontMetrics().lineSpacing());
    m_ui->RobotsLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette hint = m_ui->KeyHintLbl->palette();
    hint.setColor(QPalette::WindowText, QColor(0x5a, 0x67, 0x72));
    m_ui->KeyHintLbl->setPalette(hint);
    m_ui->RobotsLbl->setPalette(hint);

    // Accepts up to 128 letters, digits and hyphens; an empty field is also accepted.
    m_ui->IndexNowKey->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9-]{0,128}"_s), m_ui->IndexNowKey));
    m_ui->IndexNowKey->setText(ReadOwnSetting(kSettingsSection, kKeySetting));

    // The bar keeps its room when hidden, so a run does not move the buttons.
    QSizePolicy bar = m_ui->ProgressBar->sizePolicy();
    bar.setRetainSizeWhenHidden(true);
    m_ui->ProgressBar->setSizePolicy(bar);
    m_ui->ProgressBar->hide();

    // itemChanged also fires when SetStatus changes a row's text; slistClick then only counts the
    // ticks again.
    connect(m_ui->slist, &QTreeWidget::itemChanged, this, guarded([this] { slistClick(); }));
    connect(m_ui->PingBtn, &QPushButton::clicked, this, guarded([this] { PingBtnClick(); }));
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { CloseBtnClick(); }));
    // Cancel only sets a flag. PingBtnClick reads it before each ticked row, and the sitemap
    // reader reads it through limits.cancelled.
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
    m_ui->CancelBtn->hide();
    connect(m_ui->GenerateKeyBtn, &QPushButton::clicked, this, guarded([this] { GenerateKeyBtnClick(); }));
    connect(m_ui->IndexNowKey, &QLineEdit::editingFinished, this, guarded([this] { IndexNowKeyChange(); }));

    // The width is at least 540 and the size is fixed from the hint computed after the setup
    // above.
    setFixedSize(sizeHint().expandedTo(QSize(540, 0)));
}

TPing::~TPing() = default;

void TPing::SetRequestTimeout(int seconds)
{
    m_timeout = seconds;
}

const QList<std::pair<QString, QString>>& TPing::RunTexts()
{
    // English fallbacks for the run texts. Problem texts are built with "%1" as their detail,
    // where there is one, so that Fill can later put result.detail in its place.
    static const QList<std::pair<QString, QString>> texts = {
        { kRobotsListed,
            u"robots.txt names this sitemap in a \"Sitemap:\" line, so search engines find it."_s },
        { kRobotsNotListed,
            u"robots.txt does not name this sitemap: add the line \"Sitemap: %1\" so search engines find it."_s },
        { kRobotsMissing,
            u"The site has no robots.txt (%2): add one with the line \"Sitemap: %1\" so search engines find the sitemap."_s },
        { kRobotsFailed, u"robots.txt could not be read: %2"_s },
        { kSent, u"%1 addresses sent."_s },
        { kSentCut, u"%1 addresses sent; the sitemap lists more than one submission takes."_s },
        { kSitemapsRead, u"%1 sitemaps read, %2 unreadable."_s },
        { kOutOfTime, u"The sitemaps were read for %1 s; the rest were left."_s },
        { kKeyFileTitle, u"Save the IndexNow key file"_s },
        { kKeyFileFailed, u"The key file could not be saved: %1"_s },
        { ProblemKey(IndexNowProblem::InvalidKey), IndexNowProblemText(IndexNowProblem::InvalidKey, {}) },
        { ProblemKey(IndexNowProblem::InvalidAddress),
            IndexNowProblemText(IndexNowProblem::InvalidAddress, {}) },
        { ProblemKey(IndexNowProblem::SitemapUnreadable),
            IndexNowProblemText(IndexNowProblem::SitemapUnreadable, u"%1"_s) },
        { ProblemKey(IndexNowProblem::NoAddresses), IndexNowProblemText(IndexNowProblem::NoAddresses, {}) },
        { ProblemKey(IndexNowProblem::BadRequest), IndexNowProblemText(IndexNowProblem::BadRequest, {}) },
        { ProblemKey(IndexNowProblem::KeyNotValid), IndexNowProblemText(IndexNowProblem::KeyNotValid, {}) },
        { ProblemKey(IndexNowProblem::Unprocessable),
            IndexNowProblemText(IndexNowProblem::Unprocessable, {}) },
        { ProblemKey(IndexNowProblem::TooManyRequests),
            IndexNowProblemText(IndexNowProblem::TooManyRequests, {}) },
        { ProblemKey(IndexNowProblem::OtherStatus),
            IndexNowProblemText(IndexNowProblem::OtherStatus, u"%1"_s) },
        { ProblemKey(IndexNowProblem::NoAnswer), IndexNowProblemText(IndexNowProblem::NoAnswer, u"%1"_s) },
        { ProblemKey(IndexNowProblem::Cancelled), IndexNowProblemText(IndexNowProblem::Cancelled, u"%1"_s) },
    };
    return texts;
}

QStringList TPing::CatalogueKeys() const
{
    QStringList keys;
    // The catalogue keys are the form texts, then Ok and Failed, then the run texts, matching what
    // FormShow and LoadRunTexts read.
    for (const CatalogueEntry& entry : FormTexts())
        keys.append(entry.key);
    keys << u"Ok"_s << u"Failed"_s;
    for (const auto& [key, english] : RunTexts())
        keys.append(key);
    return keys;
}

void TPing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program, not one from the window system, applies the catalogue
    // again.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

std::vector<CatalogueEntry> TPing::FormTexts() const
{
    // FormTexts is const, but the RobotsLbl entry passes m_robotsIntro through a non-const object.
    auto* self = const_cast<TPing*>(this);
    return {
        { u"Title"_s, Caption(self) },
        { u"SitemapUrlLabel"_s, Text(m_ui->SitemapUrlLabel) },
        { u"SELabel"_s, Text(m_ui->SELabel) },
        { u"PingBtn"_s, Text(m_ui->PingBtn) },
        { u"CloseBtn"_s, Text(m_ui->CloseBtn) },
        { u"CancelBtn"_s, Text(m_ui->CancelBtn) },
        { u"SearchEngine"_s, Column(m_ui->slist, 0) },
        { u"Status"_s, Column(m_ui->slist, 1) },
        { u"HeaderText"_s, Text(m_ui->HeaderText) },
        { u"IndexNowKeyLabel"_s, Text(m_ui->IndexNowKeyLabel) },
        { u"GenerateKeyBtn"_s, Text(m_ui->GenerateKeyBtn) },
        { u"KeyHintLbl"_s, Text(m_ui->KeyHintLbl) },
        { u"RobotsLbl"_s, Store(self->m_robotsIntro) },
    };
}

void TPing::FormShow()
{
    ApplyCatalogue(this, kSection, FormTexts());
    // Once a robots check has run, its result stays in the label rather than the intro text.
    if (!m_robotsChecked)
        m_ui->RobotsLbl->setText(m_robotsIntro);
}

void TPing::closeEvent(QCloseEvent* event)
{
    // A run ends before the program does, as it would on a blocked window.
    if (m_running) {
        // Ignoring the event keeps the window open while a run is going, including a close that
        // comes from the window system.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Sets the launcher flag and then ends the application's event loop.
    m_launcherRequested = true;
    QCoreApplication::quit();
}

void TPing::SetSitemapReadLimits(int budgetSeconds, int childTimeoutSeconds)
{
    m_readLimits.budgetSeconds = budgetSeconds;
    m_readLimits.childTimeoutSeconds = childTimeoutSeconds;
}

int TPing::CheckedRows() const
{
    int checked = 0;
    for (int i = 0; i < m_ui->slist->topLevelItemCount(); ++i)
        checked += m_ui->slist->topLevelItem(i)->checkState(0) == Qt::Checked;
    return checked;
}

void TPing::slistClick()
{
    m_ui->PingBtn->setEnabled(CheckedRows() > 0);
}

void TPing::CloseBtnClick()
{
    close();
}

void TPing::LoadRunTexts()
{
    QStringList keys { u"Ok"_s, u"Failed"_s };
    for (const auto& [key, english] : RunTexts())
        keys.append(key);
    m_runTexts.clear();
    // When the section is read, RunText takes every text from it, and a key the section lacks
    // gives an empty text; otherwise RunText uses the English of RunTexts.
    m_catalogue = ReadCatalogueSection(kSection, keys, &m_runTexts);
    // Without a catalogue the two status texts are empty, by design.
    m_okText = m_runTexts.value(u"Ok"_s);
    m_failedText = m_runTexts.value(u"Failed"_s);
}

QString TPing::RunText(const QString& key) const
{
    if (m_catalogue)
        return m_runTexts.value(key);
    for (const auto& [known, english] : RunTexts())
        if (known == key)
            return english;
    return {};
}

void TPing::SetStatus(QTreeWidgetItem* row, const QString& status, const QString& hint)
{
    // The reason is set as the tool tip of both columns, so it shows over the caption and over the
    // status.
    row->setText(1, status);
    row->setToolTip(0, hint);
    row->setToolTip(1, hint);
}

void TPing::PingBtnClick()
{
    // m_running keeps a second run from starting while one is in progress.
    if (m_running || CheckedRows() == 0)
        return;
    m_running = true;
    m_cancelRequested = false;
    InputBlocker blocker(this, m_ui->CancelBtn);
    m_ui->CloseBtn->setEnabled(false);
    m_ui->CancelBtn->show();
    // repaint paints at once, so the disabled Close shows before the run begins.
    m_ui->CloseBtn->repaint();
    // Whatever ends the run, the window becomes usable again.
    const auto restore = qScopeGuard([this] {
        m_ui->ProgressBar->hide();
        m_ui->CancelBtn->hide();
        m_ui->CloseBtn->setEnabled(true);
        m_running = false;
    });

    // The texts are read again for each run, so a changed catalogue applies to it.
    LoadRunTexts();
    // One client for the run: cookies an engine sets come back within it.
    HttpClient client;
    PreparePingClient(client);
    client.setTimeout(m_timeout);
    const int rows = m_ui->slist->topLevelItemCount();
    // The range ends at rows - 1, so the last row's value fills the bar; with six rows it runs
    // from 0 to 5.
    m_ui->ProgressBar->setRange(0, rows - 1);
    m_ui->ProgressBar->show();
    for (int i = 0; i < rows; ++i) {
        m_ui->ProgressBar->setValue(i);
        m_ui->ProgressBar->repaint();
        QTreeWidgetItem* row = m_ui->slist->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        // Cancel is checked only before each ticked row. A cancelled run returns here and skips
        // the robots check.
        if (m_cancelRequested)
            return;
        if (row->text(0) == kIndexNowRow)
            IndexNowRow(row);
        else
            PingRow(row, client);
    }
    if (!m_cancelRequested)
        CheckRobots();
}

void TPing::PingRow(QTreeWidgetItem* row, HttpClient& client)
{
    const PingEngine* engine = FindPingEngine(row->text(0));
    if (!engine)
        return;
    m_ui->ProgressBar->repaint();
    // The old status is cleared before sending, so no stale result shows while the request waits.
    SetStatus(row, {}, {});
    m_ui->slist->repaint();

    const PingResult result = SendPing(client, PingRequestUrl(*engine, m_ui->SubmitUrl->text()));
    switch (result.outcome) {
    case PingOutcome::Success:
        SetStatus(row, m_okText, {});
        break;
    case PingOutcome::Failure:
        SetStatus(row, m_failedText, result.reason);
        break;
    case PingOutcome::NoStatus:
        // No status text, but the reason goes into the tool tip.
        SetStatus(row, {}, result.reason);
        break;
    }
    m_ui->slist->repaint();
}

void TPing::IndexNowRow(QTreeWidgetItem* row)
{
    // Stores the typed key before the run, as editingFinished may not have fired yet.
    IndexNowKeyChange(); // the key the run uses is the one kept
    m_ui->ProgressBar->repaint();
    SetStatus(row, {}, {});
    m_ui->slist->repaint();

    // Sitemaps are read through fetch and the submission goes through post; only post gets the
    // request timeout here, while the read uses limits.
    HttpClient fetch;
    PrepareFetchClient(fetch);
    HttpClient post;
    PrepareIndexNowClient(post);
    post.setTimeout(m_timeout);
    SitemapReadLimits limits = m_readLimits;
    limits.cancelled = [this] { return m_cancelRequested; };
    const IndexNowResult result = SubmitSitemap(fetch, post, Endpoint(QLatin1String(endpoint::IndexNow)),
        m_ui->SubmitUrl->text(), m_ui->IndexNowKey->text().trimmed(), limits);
    // How much of an index was read, and whether time ran out, is said after the outcome.
    QString read;
    // The read summary is added only when more than one sitemap was touched or time ran out; for
    // example, 3 read and 1 failed gives " 3 sitemaps read, 1 unreadable.".
    if (result.sitemapsRead + result.sitemapsFailed > 1 || result.outOfTime)
        read = u' '
            + Fill(RunText(kSitemapsRead), QString::number(result.sitemapsRead),
                QString::number(result.sitemapsFailed));
    if (result.outOfTime)
        read += u' ' + Fill(RunText(kOutOfTime), QString::number(limits.budgetSeconds));
    if (result.ok()) {
        SetStatus(row, m_okText,
            Fill(RunText(result.truncated ? kSentCut : kSent), QString::number(result.sent)) + read);
    } else if (result.problem == IndexNowProblem::Cancelled) {
        // A cancelled submission gets no read summary.
        SetStatus(row, m_failedText, Fill(RunText(ProblemKey(result.problem)), result.detail));
    } else {
        SetStatus(row, m_failedText, Fill(RunText(ProblemKey(result.problem)), result.detail) + read);
    }
    m_ui->slist->repaint();
}

void TPing::CheckRobots()
{
    const QUrl sitemap = SitemapAddress(m_ui->SubmitUrl->text());
    // When no sitemap address can be made from the field, the label is cleared and no check runs.
    if (sitemap.isEmpty()) {
        m_ui->RobotsLbl->clear();
        return;
    }
    HttpClient client;
    PrepareFetchClient(client);
    client.setTimeout(m_timeout);
    const RobotsCheck check = CheckRobotsSitemap(client, sitemap);
    // From now on FormShow keeps this result instead of putting back the intro text.
    m_robotsChecked = true;
    QString key;
    // The default colour is used for NotListed and Missing; Listed and Failed each get a colour of
    // their own.
    QColor colour(0x8a, 0x5a, 0x00);
    switch (check.state) {
    case RobotsCheck::State::Listed:
        key = kRobotsListed;
        colour = QColor(0x1e, 0x7a, 0x3c);
        break;
    case RobotsCheck::State::NotListed:
        key = kRobotsNotListed;
        break;
    case RobotsCheck::State::Missing:
        key = kRobotsMissing;
        break;
    case RobotsCheck::State::Failed:
        key = kRobotsFailed;
        colour = QColor(0x9b, 0x2c, 0x2c);
        break;
    }
    QPalette palette = m_ui->RobotsLbl->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_ui->RobotsLbl->setPalette(palette);
    // %1 becomes the sitemap address and %2 the check's detail.
    m_ui->RobotsLbl->setText(Fill(RunText(key), sitemap.toString(), check.detail));
    m_ui->RobotsLbl->setToolTip(check.robotsUrl);
}

void TPing::IndexNowKeyChange()
{
    const QString key = m_ui->IndexNowKey->text().trimmed();
    // An unchanged key writes nothing.
    if (key == ReadOwnSetting(kSettingsSection, kKeySetting))
        return;
    // An empty key clears the stored one; an invalid one is not stored, though the field keeps it.
    if (key.isEmpty() || IsValidIndexNowKey(key))
        WriteOwnSetting(kSettingsSection, kKeySetting, key);
}

void TPing::GenerateKeyBtnClick()
{
    LoadRunTexts();
    const QString key = GenerateIndexNowKey();
    QFileDialog dialog(this, RunText(kKeyFileTitle));
    dialog.setObjectName(u"KeyFileDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(u"*.txt"_s);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The proposed file is named after the key, with .txt added.
    dialog.selectFile(key + u".txt"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(key.toUtf8()) != key.size() || !file.commit()) {
        QMessageBox::warning(this, windowTitle(), Fill(RunText(kKeyFileFailed), path));
        return;
    }
    // The field and the setting take the new key only after its file is saved.
    m_ui->IndexNowKey->setText(key);
    WriteOwnSetting(kSettingsSection, kKeySetting, key);
}

} // namespace velmora
