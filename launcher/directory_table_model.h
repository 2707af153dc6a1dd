// DirectoryTableModel: a directory table in grid order, with the record being edited held apart until posted.
#pragma once

#include <map>

#include <QAbstractTableModel>
#include <QList>

#include "submission/database_export.h"

namespace velmora {

class DirectoryTable;

// Edits go into the row being edited and reach the table only when posted:
// the view posts through submit() when the user presses Enter or leaves the
// row, and drops them through revert() on Escape. Values read back from the
// row being edited show its unposted edits.
class DirectoryTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DirectoryTableModel(DirectoryTable& table, QObject* parent = nullptr);

    DirectoryTable& Table() const { return m_table; }
    // The grid's columns: fields, built-in captions, widths and alignments.
    const QList<ExportColumn>& Columns() const { return m_columns; }
    void SetCaption(int column, const QString& caption);
    QString Caption(int column) const { return m_columns.at(column).caption; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool submit() override;
    void revert() override;

    // A record is being edited: it holds values not yet posted.
    bool Editing() const { return !m_pending.empty(); }
    int EditRow() const { return m_editRow; }
    // Writes the unposted values into the table. A value the field cannot
    // take throws velmora::Error and stays unposted.
    void Post();
    // Drops the unposted values.
    void Cancel();

    // The record indicator: an arrow at the current record, "I" while it is edited.
    void SetIndicatorRow(int row);

    // The table is about to change or has changed underneath (closed,
    // reopened, a record deleted): the view starts afresh.
    void BeginReset();
    void EndReset();

signals:
    // A value could not be posted; `message` says why.
    void PostFailed(const QString& message);

private:
    DirectoryTable& m_table;
    QList<ExportColumn> m_columns;
    int m_editRow = -1;
    int m_indicatorRow = -1;
    std::map<int, QString> m_pending; // field -> text
};

} // namespace velmora
