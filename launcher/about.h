// TAbout: the about window, also the update centre: checks for and downloads new databases and versions.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "launcher/database_kind.h"

namespace Ui {
class TAbout;
}

namespace velmora {

struct DownloadProgress;

class TAbout final : public QDialog
{
    Q_OBJECT

public:
    // The heights that decide what the window shows.
    static constexpr int kCompactHeight = 186;
    static constexpr int kLinksHeight = 260;
    static constexpr int kProgressHeight = 335;
    static constexpr int kWidth = 472;

    // `recordCount` gives the records the manager holds of a database now.
    explicit TAbout(std::function<int(DatabaseKind)> recordCount, QWidget* parent = nullptr);
    ~TAbout() override;

    void ApplyCatalogue();
    void SetHeight(int height);
    // Downloads the update description and enables the links it calls for.
    void CheckBtnClick();
    // Downloads one database and, once it loads as a table, puts it in place.
    void UpdateDatabase(DatabaseKind kind);
    // Downloads the installer and hands over to it once its signature holds.
    void DownloadProgramClick();
    void HomePageLabelClick();

    // "Progress : 12.0 KB of 300.0 KB" and "Transfer rate : 5.2 KB/s", from
    // the catalogue's labels.
    QString ProgressText(const DownloadProgress& progress) const;
    QString RateText(const DownloadProgress& progress) const;

public slots:
    // The close box or Escape: during a transfer they cancel it instead.
    void reject() override;

signals:
    // A database was replaced: the launcher offers to restart.
    void DatabaseUpdated(DatabaseKind kind);
    // The verified installer lies at `path`: the launcher starts it and ends.
    void InstallerReady(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs a transfer with the progress area shown and Cancel live.
    void Transfer(const std::function<void(const std::function<bool(const DownloadProgress&)>&)>& job);
    void EndTransfer();
    void ShowRefusal(const QString& lead, const QString& detail);

    std::unique_ptr<Ui::TAbout> m_ui;
    std::function<int(DatabaseKind)> m_recordCount;
    bool m_cancelled = false;
    bool m_busy = false;
    bool m_checkRetired = false; // after an update, Check stays off for the run
    QString m_progressLabel = QStringLiteral("Progress :");
    QString m_ofWord = QStringLiteral("of");
    QString m_rateLabel = QStringLiteral("Transfer rate :");
    QString m_messages[3]; // CheckFailed, DatabaseRefused, InstallerRefused
    QString m_promisedRecords[3]; // per DatabaseKind, from the last check
};

} // namespace velmora
