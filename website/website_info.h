#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include "submission/website_profile_store.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace velmora {

class MainWindowCommands;
class TDeleteProfileInfo;

// The website details window: creates, opens, edits and deletes website
// profiles. It holds the open profile in its fields for the whole run; the
// fill engine, the session and the report read the values from here.
class TWebsiteInfo final : public QDialog
{
    Q_OBJECT

public:
    // `commands` may be null (then the main-window steps are skipped).
    explicit TWebsiteInfo(MainWindowCommands* commands, QWidget* parent = nullptr);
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

    TDeleteProfileInfo* DeleteDialog() const { return m_deleteDialog; }

    // Called by the delete dialog's Yes: deletes the open profile and returns
    // to the state without a profile. Returns the message to show when the
    // file could not be deleted (nothing has changed then).
    QString DeleteOpenProfile();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void arventNameChange();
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

    void Save();
    void ShowValues(const WebsiteProfile& profile);
    void ApplyNextRule();
    void SetProfileCaption();
    void SetGroupsEnabled(bool enabled);
    QStringList ProfileNames() const;
    void ShowNameMessage(const QString& text);
    void AlignLabelColumns();

    MainWindowCommands* m_commands = nullptr;
    TDeleteProfileInfo* m_deleteDialog = nullptr;

    QGroupBox* m_profileBar = nullptr;
    QLabel* m_createNewLabel = nullptr;
    QLineEdit* m_arventName = nullptr;
    QPushButton* m_createBtn = nullptr;
    QLabel* m_existingLabel = nullptr;
    QComboBox* m_profileList = nullptr;
    QPushButton* m_loadBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;

    QGroupBox* m_mainGroup = nullptr;
    QLabel* m_ownerNameLabel = nullptr;
    QLineEdit* m_authorName = nullptr;
    QLabel* m_ownerPhoneLabel = nullptr;
    QLineEdit* m_authorPhone = nullptr;
    QLabel* m_websiteUrlLabel = nullptr;
    QLineEdit* m_websiteUrl = nullptr;
    QLabel* m_websiteKeywordsLabel = nullptr;
    QLineEdit* m_websiteKeywords = nullptr;
    QLabel* m_ownerMailLabel = nullptr;
    QLineEdit* m_authorEmail = nullptr;
    QLabel* m_ownerLocationLabel = nullptr;
    QLineEdit* m_authorCity = nullptr;
    QLabel* m_websiteTitleLabel = nullptr;
    QLineEdit* m_websiteTitle = nullptr;
    QToolButton* m_addTitleBtn = nullptr;
    QToolButton* m_delTitleBtn = nullptr;
    QListWidget* m_titleList = nullptr;
    QLabel* m_websiteDescriptionLabel = nullptr;
    QLineEdit* m_websiteDescription = nullptr;
    QToolButton* m_addDescBtn = nullptr;
    QToolButton* m_delDescBtn = nullptr;
    QListWidget* m_descriptionList = nullptr;

    QGroupBox* m_extraGroup = nullptr;
    QLabel* m_thumbUrlLabel = nullptr;
    QLineEdit* m_extraThumbnail = nullptr;
    QLabel* m_thumbNote = nullptr;
    QLabel* m_feedTitleLabel = nullptr;
    QLineEdit* m_extraRssTitle = nullptr;
    QLabel* m_feedUrlLabel = nullptr;
    QLineEdit* m_extraRssAdress = nullptr;

    QLineEdit* m_project = nullptr;
    QLabel* m_nameMessage = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPushButton* m_nextBtn = nullptr;

    QGridLayout* m_barGrid = nullptr;
    QGridLayout* m_mainGrid = nullptr;
    QGridLayout* m_extraGrid = nullptr;
    QList<QLineEdit*> m_savingEdits; // a mouse click into one saves
};

} // namespace velmora
