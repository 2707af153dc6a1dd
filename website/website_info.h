// TWebsiteInfo: the website details window, where website profiles are created, opened, edited and deleted.
#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QStringList>

#include "gui/details_window.h"
#include "submission/website_profile_store.h"

class QLineEdit;
class QListWidget;

namespace Ui {
class TWebsiteInfo;
}

namespace velmora {

class DeleteProfileDialog;
class ProfileRow;

// The website details window. It holds the open profile in its fields for
// the whole run; the fill engine, the session and the report read the
// values from here. The main window hears from it through the signals of
// ProgramDetailsWindow.
class TWebsiteInfo final : public ProgramDetailsWindow
{
    Q_OBJECT

public:
    explicit TWebsiteInfo(QWidget* parent = nullptr);
    ~TWebsiteInfo() override;

    // Name of the open profile (the hidden `Project`); empty when none is.
    QString ProjectName() const;
    // The open profile's file, which also holds its submission record.
    QString ProfileFile() const;
    // The fields as shown on screen.
    WebsiteProfile Values() const;
    // The fields under the fill plan's value names, with "Project".
    QHash<QString, QString> CurrentFillValues() const;
    QStringList Titles() const;
    QStringList Descriptions() const;

    // The session's Stop: every field cleared, no profile selected, the
    // list buttons disabled.
    void CloseProfile();
    // Writes the open profile as it is on screen (before the program ends).
    void SaveOpenProfile() override;
    bool OpenProfile(const QString& name) override;

    DeleteProfileDialog* DeleteDialog() const { return m_deleteDialog; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void CreateBtnClick();
    void ProfileListClick();
    void ProfileListChange();
    void LoadBtnClick();
    void DeleteBtnClick();
    void WebsiteTitleChange();
    void WebsiteDescriptionChange();
    void TitleListClick();
    void DescriptionListClick();
    void AddTitleBtnClick();
    void AddDescBtnClick();
    void DelTitleBtnClick();
    void DelDescBtnClick();
    void NextBtnClick();
    void Button2Click();
    void ProfileEditClick();
    void ProfileDeleted();

    void Save();
    void ShowValues(const WebsiteProfile& profile);
    void ApplyNextRule();
    void SetProfileCaption();
    void SetGroupsEnabled(bool enabled);
    void AlignLabelColumns();

    std::unique_ptr<Ui::TWebsiteInfo> m_ui;
    ProfileRow* m_row = nullptr;
    DeleteProfileDialog* m_deleteDialog = nullptr;
    QList<QLineEdit*> m_savingEdits; // a mouse click into one saves
};

} // namespace velmora
