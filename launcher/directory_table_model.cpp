// DirectoryTableModel: a directory table in grid order, with the record being edited held apart until posted.
#include "directory_table_model.h"

#include <QColor>

#include "common/error.h"
#include "submission/directory_table.h"

namespace velmora {

// The columns start as a copy of the default export layout; SetCaption may later replace their
// captions.
DirectoryTableModel::DirectoryTableModel(DirectoryTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_columns(DefaultExportStyle().columns)
{
}

void DirectoryTableModel::SetCaption(int column, const QString& caption)
{
    // No range check is made here: column must be a valid index of m_columns.
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DirectoryTableModel::rowCount(const QModelIndex& parent) const
{
    // Each record of the table is one row, in table order; a valid parent has no children, as in
    // any flat table.
    return parent.isValid() ? 0 : m_table.RecordCount();
}

int DirectoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DirectoryTableModel::data(const QModelIndex& index, int role) const
{
    // A row at or past the record count reads as empty instead of reaching the table.
    if (!index.isValid() || index.row() >= m_table.RecordCount())
        return {};
    const ExportColumn& column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Only the row being edited shows pending text, and only for the fields it holds; its
        // other fields still read from the table.
        if (index.row() == m_editRow) {
            const auto pending = m_pending.find(column.field);
            if (pending != m_pending.end())
                return pending->second;
        }
        return m_table.AsText(index.row(), column.field);
    }
    // Each column's alignment maps to a Qt flag; left and right are also centred vertically.
    case Qt::TextAlignmentRole:
        switch (column.alignment) {
        case ExportAlignment::Left:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case ExportAlignment::Right:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case ExportAlignment::Center:
            return int(Qt::AlignCenter);
        }
        // Reached only for an alignment value outside the three cases.
        return {};
    default:
        return {};
    }
}

QVariant DirectoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return m_columns.at(section).caption;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        // The vertical header marks rows: "I" on the row being edited, otherwise the indicator
        // glyph on the indicator row, and empty text elsewhere.
        if (section == m_editRow && Editing())
            return QStringLiteral("I");
        return section == m_indicatorRow ? QStringLiteral("\u25B8") : QString();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DirectoryTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is enabled, selectable and editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool DirectoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_table.RecordCount())
        return false;
    const int row = index.row();
    // Edits of another record post the earlier one first, as leaving a row does.
    if (Editing() && row != m_editRow && !submit())
        return false;
    // Pending edits are keyed by table field, not by grid column.
    const int field = m_columns.at(index.column()).field;
    const QString text = value.toString();
    // The text is compared with the stored value, so typing back the original text removes that
    // field's pending edit instead of keeping an identical one.
    const bool same = text == m_table.AsText(row, field);
    const auto pending = m_pending.find(field);
    if (same && pending == m_pending.end())
        return true; // nothing typed: no edit begins
    if (same)
        m_pending.erase(pending);
    else
        m_pending[field] = text;
    // When the last pending field is removed, the row stops being edited: change one field, type
    // its old value back, and m_pending is empty and m_editRow is -1.
    m_editRow = m_pending.empty() ? -1 : row;
    emit dataChanged(index, index);
    // The vertical header is refreshed so the row's "I" marker appears or disappears.
    emit headerDataChanged(Qt::Vertical, row, row);
    return true;
}

bool DirectoryTableModel::submit()
{
    try {
        // Only velmora::Error is caught and reported through PostFailed; any other exception
        // leaves submit.
        Post();
        return true;
    } catch (const Error& e) {
        emit PostFailed(e.message());
        return false;
    }
}

void DirectoryTableModel::revert()
{
    Cancel();
}

void DirectoryTableModel::Post()
{
    if (!Editing())
        return;
    const int row = m_editRow;
    // Fields are written one at a time, and each is erased only after SetField succeeds. If one
    // throws, it and the fields after it stay pending and the row is still being edited, while the
    // earlier fields are already in the table.
    while (!m_pending.empty()) {
        const auto first = m_pending.begin();
        m_table.SetField(row, first->first, first->second); // throws, keeping it unposted
        m_pending.erase(first);
    }
    m_editRow = -1;
    // The whole row is refreshed, because each posted field now reads from the table.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DirectoryTableModel::Cancel()
{
    if (!Editing())
        return;
    const int row = m_editRow;
    m_pending.clear();
    m_editRow = -1;
    // After the table shrinks, the row may no longer exist, so signals are sent only for a row
    // still inside the model.
    if (row < rowCount()) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
    }
}

void DirectoryTableModel::SetIndicatorRow(int row)
{
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    // The old and new indicator rows are both refreshed, each only when it lies inside the row
    // count; passing -1 clears the indicator.
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rowCount())
        emit headerDataChanged(Qt::Vertical, row, row);
}

void DirectoryTableModel::BeginReset()
{
    // Pending edits are dropped inside the reset, so the row number they refer to never outlives a
    // change of the table.
    beginResetModel();
    m_pending.clear();
    m_editRow = -1;
}

void DirectoryTableModel::EndReset()
{
    endResetModel();
}

} // namespace velmora
