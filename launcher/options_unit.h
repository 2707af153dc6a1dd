// TOptionsUnit: the options dialog, where the user picks the language and pop-up blocking.
#pragma once

#include <memory>

#include <QDialog>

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
    std::unique_ptr<Ui::TOptionsUnit> m_ui;
};

} // namespace velmora
