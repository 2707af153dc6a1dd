// The search-engine submission window of Dunmere.
#include "dunmere.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QWebEnginePage>

#include "browser/page_restrictions.h"
#include "common/add_url_pages.h"
#include "common/guarded.h"
#include "common/own_settings.h"
#include "gui/apply_catalogue.h"
#include "ui_dunmere.h"

using namespace Qt::StringLiterals;

// Resources of a static library are registered explicitly, outside any namespace.
static void InitResources()
{
    Q_INIT_RESOURCE(engine_submit);
}

namespace velmora {

namespace {

const QString kSettingsSection = QStringLiteral("Dunmere");
const QString kSmartFillKey = QStringLiteral("SmartFill");

// Links that ask for a new window open in the one browser of the window.
class DunmerePage final : public QWebEnginePage
{
public:
    explicit DunmerePage(QObject* parent)
        : QWebEnginePage(parent)
    {
        RestrictPage(this);
    }

protected:
    // Returning this page makes a new-window request load in the same page.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

} // namespace

TDunmere::TDunmere(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TDunmere>())
{
    // The function-local static runs InitResources once per process, before the resource paths
    // below are used.
    static const bool registered = (InitResources(), true);
    Q_UNUSED(registered);
    m_ui->setupUi(this);
    setWindowIcon(QIcon(u":/engine_submit/dunmere.svg"_s));
    m_ui->Logo->setPixmap(windowIcon().pixmap(28, 28));
    m_ui->ToolBand->setObjectName(u"ToolBand"_s);
    m_ui->ToolBand->setStyleSheet(
        u"#ToolBand { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfc, stop:1 #eceff2); "
        "border-bottom: 1px solid #c9ced4; }"_s);

    // Parented to the browser, the page is deleted with it.
    auto* page = new DunmerePage(m_ui->Browser);
    m_ui->Browser->setPage(page);

    QSizePolicy bar = m_ui->ProgressBar->sizePolicy();
    // The hidden bar keeps its space, so the layout does not shift when a load starts.
    bar.setRetainSizeWhenHidden(true);
    m_ui->ProgressBar->setSizePolicy(bar);
    m_ui->ProgressBar->hide();

    // Off unless the user switched it on, so the written fill stays the default.
    m_ui->SmartFill->setChecked(ReadOwnSetting(kSettingsSection, kSmartFillKey) == u"1"_s);
    // Each toggle writes "1" or "0" at once, so the choice persists without a save step.
    connect(m_ui->SmartFill, &QCheckBox::toggled, this,
        guarded([](bool on) { WriteOwnSetting(kSettingsSection, kSmartFillKey, on ? u"1"_s : u"0"_s); }));
    connect(m_ui->SubmitBtn, &QPushButton::clicked, this, guarded([this] { SubmitBtnClick(); }));
    connect(m_ui->SubmitUrl, &QLineEdit::returnPressed, this, guarded([this] { SubmitBtnClick(); }));
    // Chromium reports percentages; a load in progress is (percent, 100) and
    // its end is (0, 0).
    connect(page, &QWebEnginePage::loadProgress, this,
        guarded([this](int percent) { BrowserProgressChange(std::max(percent, 1), 100); }));
    connect(page, &QWebEnginePage::loadFinished, this, guarded([this] { BrowserProgressChange(0, 0); }));

    resize(854, 602);
}

TDunmere::~TDunmere() = default;

void TDunmere::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the application itself causes run FormShow; window-system shows such as restoring
    // a minimised window do not.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TDunmere::FormShow()
{
    // ShowStartPage reads m_startTitle and m_startText, so it runs after this call.
    ApplyCatalogue(this, u"Dunmere"_s,
        {
            { u"Title"_s, Caption(this) },
            { u"UrlLabel"_s, Text(m_ui->UrlLabel) },
            { u"SubmitToLabel"_s, Text(m_ui->SubmitToLabel) },
            { u"SubmitBtn"_s, Text(m_ui->SubmitBtn) },
            { u"SmartFill"_s, Text(m_ui->SmartFill) },
            { u"SmartFillHint"_s, Hint(m_ui->SmartFill) },
            { u"StartTitle"_s, Store(m_startTitle) },
            { u"StartText"_s, Store(m_startText) },
        });
    // Once an address has been submitted, a later show leaves the browser where it is.
    if (!m_submitted)
        ShowStartPage();
}

void TDunmere::ShowStartPage()
{
    QFile page(u":/engine_submit/start.html"_s);
    QFile icon(u":/engine_submit/dunmere.svg"_s);
    // If either resource cannot be opened, the browser is left as it was.
    if (!page.open(QIODevice::ReadOnly) || !icon.open(QIODevice::ReadOnly))
        return;
    QString html = QString::fromUtf8(page.readAll());
    html.replace(
        u"@ICON@"_s, u"data:image/svg+xml;base64,"_s + QString::fromLatin1(icon.readAll().toBase64()));
    // The texts are escaped so their characters show literally, not as markup.
    html.replace(u"@TITLE@"_s, m_startTitle.toHtmlEscaped());
    html.replace(u"@TEXT@"_s, m_startText.toHtmlEscaped());
    m_ui->Browser->setHtml(html);
}

void TDunmere::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    m_launcherRequested = true;
}

void TDunmere::SubmitBtnClick()
{
    const QString address = AddUrlPageAddress(m_ui->SubMitEngine->currentText(), m_ui->SubmitUrl->text());
    // An empty address leaves both the browser and m_submitted unchanged.
    if (address.isEmpty())
        return;
    m_submitted = true;
    // TolerantMode accepts addresses a strict parse would reject.
    m_ui->Browser->setUrl(QUrl(address, QUrl::TolerantMode));
}

void TDunmere::BrowserProgressChange(int progress, int maximum)
{
    // Only a running load, progress at least 1 of a maximum of at least 2, shows the bar: (37,
    // 100) shows 37 with a busy cursor; any other pair, such as (0, 0), ends the load.
    if (progress >= 1 && maximum >= 2) {
        m_ui->ProgressBar->setValue(progress * 100 / maximum);
        m_ui->ProgressBar->show();
        setCursor(Qt::BusyCursor);
        return;
    }
    m_ui->ProgressBar->setValue(1);
    m_ui->ProgressBar->hide();
    unsetCursor();
    const FillValues values { { QString::fromUtf16(FillSource::SubmitAddress),
        u"http://"_s + m_ui->SubmitUrl->text() } };
    FillOptions options;
    // Smart fill follows the check box as it stands when each load ends.
    options.smart = m_ui->SmartFill->isChecked();
    RunFillPlan(
        m_ui->Browser->page(), EngineFillPlan(), values,
        [self = QPointer<TDunmere>(this)](const FillTrace& trace) {
            // The QPointer lets a late trace arrive after the window is gone; the signal is
            // emitted only while it still exists.
            if (self)
                emit self->AutoFilled(trace);
        },
        options);
}

} // namespace velmora
