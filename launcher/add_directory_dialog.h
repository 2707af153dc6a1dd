// TArvent_AddDir: the dialog that adds a record to one of the three target databases.
#pragma once

#include <memory>

#include <QDialog>

#include "launcher/database_kind.h"

namespace Ui {
class TArvent_AddDir;
}

namespace velmora {

class TDbManager;

class TArvent_AddDir final : public QDialog
{
    Q_OBJECT

public:
    // The target list takes its entries from the catalogue here, once.
    explicit TArvent_AddDir(TDbManager* manager, QWidget* parent = nullptr);
    ~TArvent_AddDir() override;

    void ApplyCatalogue();
    void GetLiveRankBtnClick();
    // Appends the record to the chosen database's file and reloads its table.
    void AddBtnClick();
    void CloseBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();
    // Clears the texts, page rank and live rank; `full` also resets the lists.
    void ResetFields(bool full);

    std::unique_ptr<Ui::TArvent_AddDir> m_ui;
    TDbManager* m_manager;
};

} // namespace velmora
