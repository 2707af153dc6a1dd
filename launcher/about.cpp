// TAbout: the about window, also the update centre: checks for and downloads new databases and versions.
#include "about.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>

#include "browser/engine_version.h"
#include "common/data_folder.h"
#include "common/error.h"
#include "common/guarded.h"
#include "common/http_client.h"
#include "common/minisign.h"
#include "common/update_description.h"
#include "common/update_download.h"
#include "common/version.h"
#include "gui/apply_catalogue.h"
#include "gui/shell.h"
#include "launcher/launcher_pictures.h"
#include "launcher/suite_pages.h"
#include "submission/database_update.h"
#include "ui_about.h"

namespace velmora {

namespace {

// These values index m_messages, so their order must match that three-element array.
enum Message { CheckFailed, DatabaseRefused, InstallerRefused };

// Creates the folder under the data folder when it is absent, so each download call can write into
// it.
QString DownloadsFolder()
{
    const QString folder = GetDataFolder() + QStringLiteral("Downloads/");
    QDir().mkpath(folder);
    return folder;
}

// Uses 1024-based steps: 500 gives "500 B", 1536 gives "1.5 KB" and 3145728 gives "3.0 MB".
QString Amount(double bytes)
{
    if (bytes < 1024)
        return QString::number(qint64(bytes)) + QStringLiteral(" B");
    if (bytes < 1024.0 * 1024)
        return QString::number(bytes / 1024, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes / (1024.0 * 1024), 'f', 1) + QStringLiteral(" MB");
}

const char kStyle[] = R"(
#SuiteLabel { color: white; }
#VersionLabel, #EngineLabel { color: #c8cdf6; }
QPushButton[flat="true"] { color: #2f55d4; border: none; padding: 1px 2px; text-align: left; }
QPushButton[flat="true"]:hover { text-decoration: underline; }
QPushButton[flat="true"]:disabled { color: #a6abbf; }
#Updates, #DatabaseUpdates, #ProgramUpdate { font-weight: 600; }
)";

} // namespace

// Sets fonts and the engine label, and hides Cancel until a transfer starts. It fills m_messages
// with English defaults that ApplyCatalogue may later replace, then opens at the compact height.
TAbout::TAbout(std::function<int(DatabaseKind)> recordCount, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TAbout>())
    , m_recordCount(std::move(recordCount))
{
    LoadLauncherPictures();
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QLatin1String(kStyle));
    QFont suite = font();
    suite.setPointSizeF(suite.pointSizeF() * 2.2);
    suite.setBold(true);
    m_ui->SuiteLabel->setFont(suite);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_ui->EngineLabel->setFont(small);
    m_ui->EngineLabel->setText(EngineVersionText());
    m_ui->EngineLabel->setToolTip(QStringLiteral("The browser engine that shows the submission pages"));
    m_ui->CancelBtn->hide();
    m_messages[CheckFailed] = QStringLiteral("The update check failed:");
    m_messages[DatabaseRefused]
        = QStringLiteral("The downloaded database was not installed; your database is unchanged:");
    m_messages[InstallerRefused] = QStringLiteral("The downloaded installer was not started:");

    connect(m_ui->CheckBtn, &QPushButton::clicked, this, guarded([this] { CheckBtnClick(); }));
    // Maps each update link to its database kind; CheckBtnClick repeats the same table to decide
    // which links are enabled.
    const std::pair<QPushButton*, DatabaseKind> links[] = {
        { m_ui->UpdateArventDb, DatabaseKind::WebDirectories },
        { m_ui->UpdateBriselDb, DatabaseKind::FeedDirectories },
        { m_ui->UpdateCastrelDb, DatabaseKind::DownloadSites },
    };
    for (const auto& [link, kind] : links)
        connect(link, &QPushButton::clicked, this, guarded([this, kind] { UpdateDatabase(kind); }));
    connect(m_ui->DownloadProgram, &QPushButton::clicked, this, guarded([this] { DownloadProgramClick(); }));
    connect(m_ui->HomePageLabel, &QPushButton::clicked, this, guarded([this] { HomePageLabelClick(); }));
    connect(m_ui->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel only raises the flag; the progress callback in Transfer returns false on its next
    // report, which stops the job.
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    SetHeight(kCompactHeight);
}

TAbout::~TAbout() = default;

// Text entries relabel widgets, while Store entries fill the strings that ProgressText, RateText
// and ShowRefusal read later.
void TAbout::ApplyCatalogue()
{
    velmora::ApplyCatalogue(this, QStringLiteral("About"),
        {
            { QStringLiteral("HomePageLabel"), Text(m_ui->HomePageLabel) },
            { QStringLiteral("OkBtn"), Text(m_ui->OkBtn) },
            { QStringLiteral("Updates"), Text(m_ui->Updates) },
            { QStringLiteral("DatabaseUpdates"), Text(m_ui->DatabaseUpdates) },
            { QStringLiteral("UpdateArventDb"), Text(m_ui->UpdateArventDb) },
            { QStringLiteral("UpdateBriselDb"), Text(m_ui->UpdateBriselDb) },
            { QStringLiteral("UpdateCastrelDb"), Text(m_ui->UpdateCastrelDb) },
            { QStringLiteral("ProgramUpdate"), Text(m_ui->ProgramUpdate) },
            { QStringLiteral("DownloadProgram"), Text(m_ui->DownloadProgram) },
            { QStringLiteral("Check"), Text(m_ui->CheckBtn) },
            { QStringLiteral("Of"), Store(m_ofWord) },
            { QStringLiteral("TransferRate"), Store(m_rateLabel) },
            { QStringLiteral("Progress"), Store(m_progressLabel) },
            { QStringLiteral("CheckFailed"), Store(m_messages[CheckFailed]) },
            { QStringLiteral("DatabaseRefused"), Store(m_messages[DatabaseRefused]) },
            { QStringLiteral("InstallerRefused"), Store(m_messages[InstallerRefused]) },
            { QStringLiteral("Cancel"), Text(m_ui->CancelBtn) },
        });
}

// The height decides what is visible: 186 shows neither area, 260 shows the links, and 335 shows
// the links and the progress area. The width stays fixed.
void TAbout::SetHeight(int height)
{
    m_ui->LinksArea->setVisible(height >= kLinksHeight);
    m_ui->ProgressArea->setVisible(height >= kProgressHeight);
    setFixedSize(kWidth, height);
}

// A download of 12288 of 307200 bytes reads "Progress : 12.0 KB of 300.0 KB". Without a known
// total, the size shows as "?".
QString TAbout::ProgressText(const DownloadProgress& p) const
{
    return m_progressLabel + u' ' + Amount(double(p.done)) + u' ' + m_ofWord + u' '
        + (p.total > 0 ? Amount(double(p.total)) : QStringLiteral("?"));
}

QString TAbout::RateText(const DownloadProgress& p) const
{
    return m_rateLabel + u' ' + Amount(p.bytesPerSecond) + QStringLiteral("/s");
}

// Locks Check, the links and OK, and shows Cancel while the job runs. The End guard calls
// EndTransfer whether the job returns or throws, so the controls always come back. The window
// stays at progress height afterwards, and the callers set the height again.
void TAbout::Transfer(const std::function<void(const std::function<bool(const DownloadProgress&)>&)>& job)
{
    m_cancelled = false;
    m_busy = true;
    SetHeight(kProgressHeight);
    m_ui->CheckBtn->setEnabled(false);
    m_ui->LinksArea->setEnabled(false);
    m_ui->OkBtn->setEnabled(false);
    m_ui->CancelBtn->show();
    m_ui->ProgressBar->setRange(0, 100);
    m_ui->ProgressBar->setValue(0);
    m_ui->RateLabel->clear();
    m_ui->ProgressLabel->clear();
    setCursor(Qt::BusyCursor);
    struct End
    {
        TAbout* window;
        ~End() { window->EndTransfer(); }
    } end { this };
    QElapsedTimer clock;
    clock.start();
    job([this, &clock](DownloadProgress p) {
        // Without a size the bar only shows that something moves.
        m_ui->ProgressBar->setRange(0, p.total > 0 ? 100 : 0);
        m_ui->ProgressBar->setValue(p.percent);
        // When the job reports no rate, it is estimated from the bytes done and the elapsed time.
        // For example, 52428 bytes after 10000 ms gives 5242.8 B/s, shown as "5.1 KB/s".
        if (p.bytesPerSecond <= 0 && clock.elapsed() > 0)
            p.bytesPerSecond = double(p.done) * 1000 / double(clock.elapsed());
        m_ui->RateLabel->setText(RateText(p));
        m_ui->ProgressLabel->setText(ProgressText(p));
        return !m_cancelled;
    });
}

// Restores the idle state after any transfer. Check stays disabled once a database or installer
// update has succeeded.
void TAbout::EndTransfer()
{
    m_busy = false;
    unsetCursor();
    m_ui->ProgressBar->setRange(0, 100);
    m_ui->ProgressBar->setValue(0);
    m_ui->CancelBtn->hide();
    m_messages[CheckFailed] = QStringLiteral("The update check failed:");
    m_messages[DatabaseRefused]
        = QStringLiteral("The downloaded database was not installed; your database is unchanged:");
    m_messages[InstallerRefused] = QStringLiteral("The downloaded installer was not started:");
    m_ui->CheckBtn->setEnabled(!m_checkRetired);
    m_ui->LinksArea->setEnabled(true);
    m_ui->OkBtn->setEnabled(true);
}

// First downloads the description, and a failure there leaves the links as they were. Then it
// enables each link and records the promised record count that UpdateDatabase later checks the
// download against.
void TAbout::CheckBtnClick()
{
    UpdateDescription description;
    try {
        Transfer([&](const auto& progress) {
            description = DownloadUpdateDescription(DownloadsFolder(), progress);
        });
    } catch (const Error& e) {
        ShowRefusal(m_messages[CheckFailed], e.message());
        return;
    }
    try {
        const std::pair<QPushButton*, DatabaseKind> links[] = {
            { m_ui->UpdateArventDb, DatabaseKind::WebDirectories },
            { m_ui->UpdateBriselDb, DatabaseKind::FeedDirectories },
            { m_ui->UpdateCastrelDb, DatabaseKind::DownloadSites },
        };
        for (const auto& [link, kind] : links) {
            const bool available
                = DatabaseUpdateAvailable(m_recordCount(kind), description, InfoOf(kind).countElement);
            link->setEnabled(available);
            // The download must hold what was announced, or it was cut short.
            m_promisedRecords[int(kind)]
                = available ? description.value(InfoOf(kind).countElement) : QString();
        }
        m_ui->DownloadProgram->setEnabled(ProgramUpdateAvailable(FullVersionText(), description));
    } catch (const Error& e) {
        // The links keep what was decided before the fault.
        ShowRefusal(m_messages[CheckFailed], e.message());
        return;
    }
    SetHeight(kLinksHeight);
}

void TAbout::UpdateDatabase(DatabaseKind kind)
{
    // Any kind other than the first two maps to the third link.
    QPushButton* link = kind == DatabaseKind::WebDirectories ? m_ui->UpdateArventDb
        : kind == DatabaseKind::FeedDirectories              ? m_ui->UpdateBriselDb
                                                             : m_ui->UpdateCastrelDb;
    try {
        Transfer([&](const auto& progress) {
            velmora::UpdateDatabase(InfoOf(kind).fileName, DownloadsFolder(), DatabasePath(kind), progress,
                m_promisedRecords[int(kind)]);
        });
    } catch (const Error& e) {
        // Transfer left the window at progress height, so a failure drops it back to the links.
        SetHeight(kLinksHeight);
        ShowRefusal(m_messages[DatabaseRefused], e.message());
        return;
    }
    // After a successful update, Check stays off for the rest of the run.
    m_checkRetired = true;
    m_ui->CheckBtn->setEnabled(false);
    link->setEnabled(false);
    SetHeight(kLinksHeight);
    emit DatabaseUpdated(kind);
}

// Downloads the description again instead of reusing the last check's result, then the installer,
// which is checked against the public key.
void TAbout::DownloadProgramClick()
{
    QString installer;
    try {
        Transfer([&](const auto& progress) {
            const UpdateDescription description = DownloadUpdateDescription(DownloadsFolder(), progress);
            installer = DownloadVerifiedInstaller(description.value(update::Url),
                description.value(update::File), DownloadsFolder(), InstallerPublicKey(), progress);
        });
    } catch (const Error& e) {
        SetHeight(kLinksHeight);
        // The rule says what was not done; the window says it in the user's language.
        QString detail = e.message();
        // Removes the English lead from the error so that it does not repeat the localized lead in
        // front of it.
        detail.remove(QStringLiteral("The downloaded installer is not started: "));
        ShowRefusal(m_messages[InstallerRefused], detail);
        return;
    }
    m_checkRetired = true;
    m_ui->CheckBtn->setEnabled(false);
    m_ui->DownloadProgram->setEnabled(false);
    SetHeight(kLinksHeight);
    emit InstallerReady(installer);
}

void TAbout::HomePageLabelClick()
{
    OpenAddress(HomePageAddress());
}

// While a transfer runs, Escape or the close box only request cancellation, and the dialog stays
// open.
void TAbout::reject()
{
    if (m_busy) {
        m_cancelled = true;
        return;
    }
    QDialog::reject();
}

// Every failure is logged; the warning is skipped when the user cancelled. An empty lead shows the
// detail alone.
void TAbout::ShowRefusal(const QString& lead, const QString& detail)
{
    LogError(detail);
    if (m_cancelled)
        return; // the user stopped it: nothing to explain
    QMessageBox::warning(this, windowTitle(), lead.isEmpty() ? detail : lead + u'\n' + detail);
}

// Reapplies the catalogue on each showing and drops back to the compact height, hiding links and
// progress from an earlier showing.
void TAbout::showEvent(QShowEvent* event)
{
    guarded([this] {
        ApplyCatalogue();
        SetHeight(kCompactHeight);
    })();
    QDialog::showEvent(event);
}

} // namespace velmora
