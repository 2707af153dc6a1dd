// TAppRestart: the dialog that offers to restart the launcher after a change that needs it.
#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class TAppRestart;
}

namespace velmora {

class TAppRestart final : public QDialog
{
    Q_OBJECT

public:
    explicit TAppRestart(QWidget* parent = nullptr);
    ~TAppRestart() override;

    // Section "AppRestart": at creation and at each show.
    void ApplyCatalogue();
    void RestartBtnClick();
    void CancelBtnClick();

signals:
    // The user chose to restart now.
    void RestartRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TAppRestart> m_ui;
};

} // namespace velmora
