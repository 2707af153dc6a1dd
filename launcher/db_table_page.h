// DbTablePage: one tab of the database manager: its tool bar, grid and record slider over one table.
#pragma once

#include <memory>

#include <QWidget>

#include "submission/database_export.h"

namespace Ui {
class DbTablePage;
}

namespace velmora {

class DbGrid;
class DirectoryTable;
class DirectoryTableModel;

class DbTablePage final : public QWidget
{
    Q_OBJECT

public:
    explicit DbTablePage(QWidget* parent = nullptr);
    ~DbTablePage() override;

    // Binds the page to its open table; the slider's range is the record
    // count now and is not updated later.
    void SetTable(DirectoryTable& table);
    DirectoryTable& Table() const;
    DirectoryTableModel* Model() const { return m_model; }
    DbGrid* Grid() const;

    // Writes the table when posted changes are waiting, posting the record
    // being edited first; an unposted edit alone writes nothing.
    void Save();
    // Deletes the current record; the one after it becomes current.
    void DeleteCurrent();
    // Deletes these records (ascending row numbers) at once; the record
    // after the first of them becomes current.
    void DeleteRows(const QList<int>& rows);
    // Drops an unposted edit, then writes posted changes and empties the
    // table; Reopen reads it again from its file.
    void CloseTable();
    void Reopen();

    // What the exports take from the grid: fonts, colours, captions, widths.
    ExportStyle GridStyle() const;

    void NextBtnClick();
    void PriorBtnClick();
    void RecordSliderChange(int position);
    // The slider follows the current record.
    void ShowRecordPosition();

signals:
    void ExportRequested();
    void AddRequested();
    void DeleteRequested();
    // A value could not be posted or the file not written.
    void Failed(const QString& message);

private:
    std::unique_ptr<Ui::DbTablePage> m_ui;
    DirectoryTable* m_table = nullptr;
    DirectoryTableModel* m_model = nullptr;
    QString m_path; // the file of a closed table
};

} // namespace velmora
