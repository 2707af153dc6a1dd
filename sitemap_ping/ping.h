// The sitemap ping window of Elvane.
#pragma once

#include <memory>

#include <QHash>
#include <QWidget>

#include "common/sitemap_reader.h"
#include "gui/apply_catalogue.h"

class QTreeWidgetItem;

namespace velmora {
class HttpClient;
}

namespace Ui {
class TPing;
}

namespace velmora {

class TPing final : public QWidget
{
    Q_OBJECT

public:
    explicit TPing(QWidget* parent = nullptr);
    ~TPing() override;

    // Whole-request time-out of each request of a run, in seconds (30 by
    // default; connecting gives up after 10).
    void SetRequestTimeout(int seconds);
    // How long IndexNow may spend reading the sitemap and each one an index
    // lists (60 s and 10 s unless a test shortens them).
    void SetSitemapReadLimits(int budgetSeconds, int childTimeoutSeconds);
    bool Running() const { return m_running; }
    bool LauncherRequested() const { return m_launcherRequested; }

    // Catalogue keys of the run-time texts, with their built-in English.
    static const QList<std::pair<QString, QString>>& RunTexts();
    // Every key of section "Ping" the window reads.
    QStringList CatalogueKeys() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    std::vector<CatalogueEntry> FormTexts() const;
    void slistClick();
    void PingBtnClick();
    void CloseBtnClick();
    void GenerateKeyBtnClick();
    void IndexNowKeyChange();

    void PingRow(QTreeWidgetItem* row, HttpClient& client);
    void IndexNowRow(QTreeWidgetItem* row);
    void CheckRobots();
    void SetStatus(QTreeWidgetItem* row, const QString& status, const QString& hint);
    void LoadRunTexts();
    QString RunText(const QString& key) const;
    int CheckedRows() const;

    std::unique_ptr<Ui::TPing> m_ui;
    QHash<QString, QString> m_runTexts; // read at the start of each run
    bool m_catalogue = false; // the run found a catalogue file
    QString m_robotsIntro
        = QStringLiteral("After the ping, the site's robots.txt is checked for a \"Sitemap:\" line.");
    bool m_robotsChecked = false;
    QString m_okText;
    QString m_failedText;
    int m_timeout = 30;
    SitemapReadLimits m_readLimits;
    bool m_running = false;
    bool m_cancelRequested = false; // Cancel during a run: the rows left are not sent
    bool m_launcherRequested = false;
};

} // namespace velmora
