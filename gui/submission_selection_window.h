// SubmissionSelectionWindow: the directory selection window shared by the submission programs.
#pragma once

#include <memory>

#include <QDialog>
#include <QList>
#include <QString>

#include "gui/directory_list_column.h"

class QSortFilterProxyModel;
class QTableView;

namespace Ui {
class SubmissionSelectionWindow;
}

namespace velmora {

class DirectoryListModel;
class DirectoryTable; // submission/directory_table.h
class SubmissionProgram;

// The directory selection window: the whole database as a list with check
// boxes, quick and filtered selections, and Next starting the session.
// Created once at program start (when it loads the database); keeps its
// check marks and choices between showings.
class SubmissionSelectionWindow final : public QDialog
{
    Q_OBJECT

public:
    SubmissionSelectionWindow(SubmissionProgram& program, QWidget* parent = nullptr);
    ~SubmissionSelectionWindow() override;

    // The loaded database and the list's cells (row = record in file order).
    const DirectoryTable& Table() const;
    int RowCount() const;
    QString Cell(int row, int column) const;

    bool IsChecked(int row) const;
    int CheckedCount() const;
    // Checked row numbers in list order.
    QList<int> CheckedRows() const;

    // The selection routines behind the radio buttons and the filter lists.
    void SelectNone();
    void SelectAllDirectories();
    void SelectNotSubmitted();
    void SelectSubmitted();
    void SelectNotSubmittedWith();
    void SelectAllWith();

signals:
    // Hand ticking: the number of checked rows after the click.
    void directoriesTicked(int checkedCount);
    // Next: the checked row numbers in list order; the main window starts
    // the session with them before the window closes.
    void sessionStarted(const QList<int>& rows);
    // Every way of closing ends here; the main window then shows the session
    // or its home page.
    void selectionClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void NextBtnClick();
    void DirectoryListClick();
    void ApplyNextRule();
    void SearchChanged(const QString& text);
    void EnableFilterLists(bool notSubmittedGroup, bool allGroup);
    void BuildControls();
    void Select(int kind); // a SelectionKind

    std::unique_ptr<Ui::SubmissionSelectionWindow> m_ui;
    SubmissionProgram& m_program;
    std::unique_ptr<DirectoryTable> m_table;
    DirectoryListModel* m_model = nullptr;
    // What the list shows: sorted and filtered by the user; the checks, the
    // counts and the session always work on the model in database order.
    QSortFilterProxyModel* m_view = nullptr;
    QTableView* m_list = nullptr;
    bool m_fillingLists = false;
};

} // namespace velmora
