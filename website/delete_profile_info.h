/*
 * Declares a confirmation dialog for deleting a website profile. It reads the name from the
 * TWebsiteInfo window it is given and leaves the deletion to that window.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class TWebsiteInfo;

// Asks before the open website profile is deleted.
class TDeleteProfileInfo final : public QDialog
{
    Q_OBJECT

public:
    explicit TDeleteProfileInfo(TWebsiteInfo* info);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void YesBtnClick();
    void NoBtnClick();

    // Not owned by the dialog; the same window is also its Qt parent.
    TWebsiteInfo* m_info;
    QLabel* m_logoImage = nullptr;
    QLabel* m_questionLabel = nullptr;
    QLabel* m_profileLabel = nullptr;
    QLabel* m_looseLabel = nullptr;
    QPushButton* m_yesBtn = nullptr;
    QPushButton* m_noBtn = nullptr;
};

} // namespace velmora
