// TFeedDetails: the feed details window, where feeds are created, opened, edited and deleted.
#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QStringList>

#include "gui/details_window.h"
#include "submission/feed_profile_store.h"

class QListWidgetItem;

namespace Ui {
class TFeedDetails;
}

namespace velmora {

class DeleteProfileDialog;
class ProfileRow;

// Holds the open feed in its fields for the whole run: the fill plan, the
// session and the report read its values from here. Only Create, Update,
// Next and the two description buttons write the feed's file; Close and a
// choice of another feed discard unsaved edits. The main window hears from
// it through the signals of ProgramDetailsWindow.
class TFeedDetails final : public ProgramDetailsWindow
{
    Q_OBJECT

public:
    explicit TFeedDetails(QWidget* parent = nullptr);
    ~TFeedDetails() override;

    // Name of the open feed (the hidden `Feed`); empty when none is open.
    QString FeedName() const;
    // The fields and the description list as shown on screen.
    FeedProfile Values() const;
    QStringList Descriptions() const;
    // The fields under the feed plan's value names, with "Feed".
    QHash<QString, QString> CurrentFillValues() const;

    ProfileRow* Row() const;
    DeleteProfileDialog* DeleteDialog() const { return m_deleteDialog; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shared routines.
    void SaveFeedProfile();
    void LoadFeedProfile();

    // Handlers.
    void FormCreate();
    void FormShow();
    void FeedDescriptionChange();
    // The entry under the pointer, or none.
    void FDescListClick(QListWidgetItem* item);
    void AddDescBtnClick();
    void DelDescBtnClick();
    void CreateBtnClick();
    void LoadBtnClick();
    void FeedListChange();
    void UpdateBtnClick();
    void DeleteBtnClick();
    void NextBtnClick();
    void CloseBtnClick();
    void FeedDeleted();

    void ApplyNextRule();
    void SetFeedCaption();
    void OpenFeedState();
    void AlignLabelColumns();

    std::unique_ptr<Ui::TFeedDetails> m_ui;
    DeleteProfileDialog* m_deleteDialog = nullptr;
};

} // namespace velmora
