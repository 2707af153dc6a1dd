// DbGrid: the database manager's grid: in-place editing, record indicator, columns stretched to the width.
#include "db_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWheelEvent>

#include "launcher/directory_table_model.h"
#include "submission/directory_table.h"

namespace velmora {

namespace {

// Height in pixels of every row and of the column header; the vertical header, narrowed to
// kIndicatorWidth, serves only as the record indicator.
constexpr int kRowHeight = 17;
constexpr int kIndicatorWidth = 12;
// Background of alternate rows, set in the palette below.
const QColor kCream(255, 251, 240);

} // namespace

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
{
    // Fixed sections: the user cannot resize rows, so every row is kRowHeight tall.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setFixedWidth(kIndicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setFixedHeight(kRowHeight);
    // Headers are not clickable and show no sort indicator, so the columns keep the table's order;
    // widths can be dragged, but StretchColumns refits them at each resize.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionsClickable(false);
    // The record slider beside the grid does the scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With AllEditTriggers and the edit call in focusInEvent, any way into a cell opens its
    // editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(true);
    setShowGrid(true);
    setWordWrap(false);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, kCream);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

void DbGrid::SetTableModel(DirectoryTableModel* model)
{
    m_model = model;
    setModel(model);
    // The delegate is parented to the grid and reads field types and lengths from the same model.
    setItemDelegate(new DbGridDelegate(model, this));
    // A reset (table closed and reopened) starts at the first record.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        StretchColumns();
        // CurrentRow is clamped into the new row range: a table reopened with 5 rows whose current
        // row was 12 lands on row 4.
        if (m_model->rowCount() > 0)
            SetCurrentRecord(qBound(0, m_model->Table().CurrentRow(), m_model->rowCount() - 1));
    });
    StretchColumns();
    // A fresh model starts at the first record; an empty one leaves no current cell.
    if (model->rowCount() > 0)
        SetCurrentRecord(0);
}

int DbGrid::CurrentRecord() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DbGrid::SetCurrentRecord(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    // Without a current cell the column is -1, so qMax falls back to column 0.
    const int column = qMax(0, currentIndex().column());
    setCurrentIndex(m_model->index(row, column));
    // The scroll bars are hidden, so the grid must scroll itself to keep the new record in view.
    scrollTo(currentIndex());
}

void DbGrid::CommitEditor()
{
    // Does nothing when no editor widget sits on the current cell.
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}

void DbGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The current cell's editor is always open while the grid has the focus.
    if (state() != QAbstractItemView::EditingState && currentIndex().isValid())
        edit(currentIndex());
    // Emitted after the editor is open, so whatever reacts sees the grid already editing.
    emit RecordPositionWanted();
}

void DbGrid::wheelEvent(QWheelEvent* event)
{
    // The wheel moves the current record, one per notch.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && m_model && m_model->rowCount() > 0)
        SetCurrentRecord(qBound(0, CurrentRecord() - steps, m_model->rowCount() - 1));
    // Accepted even when nothing moved, so the wheel never reaches the parent widget.
    event->accept();
    emit RecordPositionWanted();
}

void DbGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    StretchColumns();
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only rows that are records of the table move the table's current row and the indicator.
    if (m_model && current.isValid() && current.row() < m_model->Table().RecordCount()) {
        m_model->Table().SetCurrentRow(current.row());
        m_model->SetIndicatorRow(current.row());
    }
}

void DbGrid::StretchColumns()
{
    if (!m_model)
        return;
    // The designed widths, scaled to fill the width of the grid.
    const QList<ExportColumn>& columns = m_model->Columns();
    int designed = 0;
    for (const ExportColumn& c : columns)
        designed += c.width;
    const int available = viewport()->width();
    if (designed <= 0 || available <= 0)
        return;
    // Each column gets its share of the width and the last takes the remainder, so rounding never
    // leaves a gap: widths 100, 50, 50 in 301 pixels give 150, 75 and 301 - 225 = 76.
    int used = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const int width
            = i + 1 == columns.size() ? available - used : columns[i].width * available / designed;
        // Columns never go below 16 pixels; `used` adds the unclamped width, so the remainder
        // stays computed from the shares.
        setColumnWidth(i, qMax(width, 16));
        used += width;
    }
}

DbGridDelegate::DbGridDelegate(DirectoryTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QWidget* DbGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The column's field number picks the editor kind from the table's field type.
    const int field = m_model->Columns().at(index.column()).field;
    const DirectoryTable& table = m_model->Table();
    switch (table.TypeOf(field)) {
    case DirectoryTable::FieldType::Boolean: {
        auto* box = new QComboBox(parent);
        // Editable, so text other than the two entries can be typed; setModelData writes
        // currentText as it stands.
        box->setEditable(true);
        box->addItems({ QStringLiteral("True"), QStringLiteral("False") });
        box->setFrame(false);
        return box;
    }
    case DirectoryTable::FieldType::Integer: {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), edit));
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    }
    case DirectoryTable::FieldType::String:
        break;
    }
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    // A MaxLength of zero or less sets no limit.
    if (edit && table.MaxLength(field) > 0)
        edit->setMaxLength(table.MaxLength(field));
    return edit;
}

void DbGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // setEditText shows the stored text even when it is neither "True" nor "False".
        box->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DbGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace velmora
