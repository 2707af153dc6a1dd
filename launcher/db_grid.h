// DbGrid: the database manager's grid: in-place editing, record indicator, columns stretched to the width.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace velmora {

class DirectoryTableModel;

class DbGrid final : public QTableView
{
    Q_OBJECT

public:
    explicit DbGrid(QWidget* parent = nullptr);

    void SetTableModel(DirectoryTableModel* model);
    DirectoryTableModel* TableModel() const { return m_model; }

    // The current record (row), or -1.
    int CurrentRecord() const;
    // Makes `row` current, keeping the column; out of range does nothing.
    void SetCurrentRecord(int row);
    // Hands what the open editor shows to the model, as posting a record does.
    void CommitEditor();

signals:
    // The grid gained the focus or the wheel moved the current record.
    void RecordPositionWanted();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void StretchColumns();

    DirectoryTableModel* m_model = nullptr;
};

// Editors of the grid: the registration column offers "True" and "False",
// the page rank takes digits, texts stop at their field's length.
class DbGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DbGridDelegate(DirectoryTableModel* model, QObject* parent = nullptr);

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    DirectoryTableModel* m_model;
};

} // namespace velmora
