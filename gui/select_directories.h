#pragma once

#include <memory>

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace velmora {

class DirectoryListModel;
class DirectoryTable; // submission/directory_table.h
class SubmissionProgram;

// Columns of the directory list, as other windows read its cells.
enum DirectoryListColumn : int {
    ListTitle = 0,
    ListUrl = 1,
    ListLanguage = 2,
    ListPageRank = 3,
    ListType = 4,
    ListRegistration = 5,
    ListSubmitForm = 6, // hidden
    ListColumnCount = 7
};

// What the selection window changes on the main window.
class SelectionHost
{
public:
    virtual ~SelectionHost() = default;
    // Hand ticking: the number of checked rows after the click.
    virtual void DirectoriesTicked(int checkedCount) = 0;
    // Next: the checked row numbers in list order; the host starts the
    // session in its browser frame.
    virtual void StartSession(const QList<int>& rows) = 0;
    // Closing: the number of directories the session list holds now.
    virtual int SessionSize() const = 0;
    // Closing: frame and Browser menu shown (true) or home page (false).
    virtual void ShowSessionPage(bool session) = 0;
};

// The directory selection window: the whole database as a list with check
// boxes, quick and filtered selections, and Next starting the session.
// Created once at program start (when it loads the database); keeps its
// check marks and choices between showings.
class TSelectDirectories final : public QDialog
{
    Q_OBJECT

public:
    TSelectDirectories(SubmissionProgram& program, QWidget* parent = nullptr);
    ~TSelectDirectories() override;

    void SetHost(SelectionHost* host) { m_host = host; }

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
    void EnableFilterLists(bool notSubmittedGroup, bool allGroup);
    void BuildControls();
    void Select(int kind); // a SelectionKind

    SubmissionProgram& m_program;
    SelectionHost* m_host = nullptr;
    std::unique_ptr<DirectoryTable> m_table;
    DirectoryListModel* m_model = nullptr;

    QLabel* m_header = nullptr;
    QLabel* m_quickLabel = nullptr;
    QRadioButton* m_selectNone = nullptr;
    QRadioButton* m_selectAllDirectories = nullptr;
    QRadioButton* m_selectDirNotSub = nullptr;
    QRadioButton* m_selectAllSubmitted = nullptr;
    QLabel* m_advancedLabel = nullptr;
    QRadioButton* m_advanced = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_languageCombo = nullptr;
    QLabel* m_prLabel = nullptr;
    QComboBox* m_pageRankCombo = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QLabel* m_regLabel = nullptr;
    QComboBox* m_regCombo = nullptr;
    QRadioButton* m_selectAllWith = nullptr;
    QLabel* m_langAllLabel = nullptr;
    QComboBox* m_langAllCombo = nullptr;
    QLabel* m_prAllLabel = nullptr;
    QComboBox* m_prAllCombo = nullptr;
    QLabel* m_typeAllLabel = nullptr;
    QComboBox* m_typeAllCombo = nullptr;
    QLabel* m_regAllLabel = nullptr;
    QComboBox* m_regAllCombo = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_existingLabel = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_selectedLabel = nullptr;
    QLabel* m_selected = nullptr;
    QGroupBox* m_listGroup = nullptr;
    QTableView* m_list = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPushButton* m_nextBtn = nullptr;
    bool m_fillingLists = false;
};

} // namespace velmora
