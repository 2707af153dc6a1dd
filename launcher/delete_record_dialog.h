// DeleteRecordDialog: the confirmation before the current record of one database is deleted.
#pragma once

#include <memory>

#include <QDialog>

#include "launcher/database_kind.h"

namespace Ui {
class DeleteRecordDialog;
}

namespace velmora {

class TDbManager;

// One class for the three dialogs; each carries its own name
// ("TArvent_Delete", "TBrisel_Delete", "TCastrel_Delete") and caption.
class DeleteRecordDialog final : public QDialog
{
    Q_OBJECT

public:
    DeleteRecordDialog(DatabaseKind kind, TDbManager* manager, QWidget* parent = nullptr);
    ~DeleteRecordDialog() override;

    void ApplyCatalogue();
    // Deletes the manager's current record of this dialog's table, then closes.
    void YesBtnClick();
    void NoBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::DeleteRecordDialog> m_ui;
    DatabaseKind m_kind;
    TDbManager* m_manager;
};

} // namespace velmora
