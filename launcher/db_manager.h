// TDbManager: the database manager: the three target databases in grids, with save, export, add and delete.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "launcher/database_kind.h"
#include "submission/directory_table.h"

class QFileDialog;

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

signals:
    void AddRequested(DatabaseKind kind);
    void DeleteRequested(DatabaseKind kind);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFailure(const QString& message);

    std::unique_ptr<Ui::TDbManager> m_ui;
    std::array<DirectoryTable, 3> m_tables;
    QFileDialog* m_saveDialog = nullptr;
};

} // namespace velmora
