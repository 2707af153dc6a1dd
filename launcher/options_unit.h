// TOptionsUnit: the options dialog: language, pop-up blocking and the live-rank provider.
#pragma once

#include <memory>

#include <QDialog>

#include "common/page_rank_provider.h"

namespace Ui {
class TOptionsUnit;
}

namespace velmora {

class TOptionsUnit final : public QDialog
{
    Q_OBJECT

public:
    // Fills the language list from `languageList` and shows the stored
    // settings; they are read only here.
    explicit TOptionsUnit(QWidget* parent = nullptr, const QString& languageList = DefaultLanguageList());
    ~TOptionsUnit() override;

    // "language/languages.vlml" in the program folder.
    static QString DefaultLanguageList();

    void ApplyCatalogue();
    void OkBtnClick();
    void CancelBtnClick();

signals:
    // The settings were stored and the dialog closed: a restart is due.
    void Confirmed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The key field serves the Open PageRank provider only.
    void UpdateRankKey();
    // Writes the provider and key to the user's endpoints.ini when changed.
    void StoreRankSettings();

    std::unique_ptr<Ui::TOptionsUnit> m_ui;
    PageRankSettings m_rankSettings; // as read or last stored
};

} // namespace velmora
