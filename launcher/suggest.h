// TSuggest: the window that proposes a new target site to the suite's maker.
#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class TSuggest;
}

namespace velmora {

class TSuggest final : public QDialog
{
    Q_OBJECT

public:
    // Texts come from the catalogue here, once.
    explicit TSuggest(QWidget* parent = nullptr);
    ~TSuggest() override;

    void ApplyCatalogue();
    QString AntiSpamNumber() const;
    void GetLiveRankBtnClick();
    // Sends the suggestion; the answer is shown through Answered, then the
    // fields are reset and a new anti-spam number drawn.
    void SuggestBtnClick();
    void CancelBtnClick();

public slots:
    // The close box or Escape: while sending, they stop the request instead.
    void reject() override;

signals:
    // The server took the suggestion (true) or not; the receiver shows the
    // answer modally before the window resets.
    void Answered(bool sent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();
    void DrawAntiSpamNumber();
    void ResetFields();

    std::unique_ptr<Ui::TSuggest> m_ui;
    bool m_sending = false;
    bool m_cancelled = false;
};

} // namespace velmora
