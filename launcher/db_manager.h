// TDbManager: the database manager: the three target databases in grids, with save, export, add and delete.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include <QElapsedTimer>
#include <QList>

#include "common/target_check.h"
#include "launcher/database_kind.h"
#include "submission/directory_table.h"

class QFileDialog;
class QTimer;

namespace Ui {
class TDbManager;
}

namespace velmora {

class DbTablePage;

class TDbManager final : public QDialog
{
    Q_OBJECT

public:
    // Opens the three databases of the data folder, web directories first.
    explicit TDbManager(QWidget* parent = nullptr);
    // Tables with posted changes write them as they close.
    ~TDbManager() override;

    DirectoryTable& Table(DatabaseKind kind) { return m_tables[size_t(kind)]; }
    DbTablePage* Page(DatabaseKind kind) const;
    QFileDialog* SaveDialog() const { return m_saveDialog; }

    void ApplyCatalogue();
    // Saves the web-directory, feed-directory and download-site tables in turn.
    void SaveAll();
    // Export of one table through the shared save dialog.
    void Export(DatabaseKind kind);

    // Texts of the save dialog's file types, in the order of ExportFormatOfType.
    static QStringList ExportFileTypes();

    // Probes the submission address of every record of the table, politely
    // and in the background; the answers are kept beside the table.
    void CheckTargetsBtnClick();
    void CheckTargets(DatabaseKind kind);
    void CancelCheckBtnClick();
    TargetCheck* Check() const { return m_check; }
    // Selects the records whose address was found gone or silent.
    void SelectDeadBtnClick();
    int SelectDead(DatabaseKind kind);
    // Deletes the selected records after one question, "Delete N records?";
    // the file changes when the manager saves, as for a single record.
    void DeleteSelected(DatabaseKind kind);
    // The records selected in the grid, ascending.
    QList<int> SelectedRows(DatabaseKind kind) const;

signals:
    void AddRequested(DatabaseKind kind);
    void DeleteRequested(DatabaseKind kind);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFailure(const QString& message);
    void TargetChecked(int index, const TargetCheckResult& result);
    void CheckFinished(bool cancelled);
    void SaveCheckResults();
    void ShowCheckProgress();

    std::unique_ptr<Ui::TDbManager> m_ui;
    std::array<DirectoryTable, 3> m_tables;
    QFileDialog* m_saveDialog = nullptr;

    TargetCheck* m_check = nullptr;
    DatabaseKind m_checkKind = DatabaseKind::WebDirectories;
    QString m_checkTable; // the file whose targets are being checked
    QStringList m_checkAddresses;
    QList<std::pair<QString, TargetCheckResult>> m_unsaved;
    std::array<int, 7> m_checkCounts {};
    QElapsedTimer m_checkClock;
    QElapsedTimer m_sinceSave;
    QTimer* m_progressTimer = nullptr;
    bool m_saving = false;
};

} // namespace velmora
