// SuggestAnswerDialog: what the suggestion's answer was: sent (TSuggestOk) or not (TSuggestError).
#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class SuggestAnswerDialog;
}

namespace velmora {

// One class for both answers; each carries its own name and texts.
class SuggestAnswerDialog final : public QDialog
{
    Q_OBJECT

public:
    enum class Answer { Sent, Failed };

    explicit SuggestAnswerDialog(Answer answer, QWidget* parent = nullptr);
    ~SuggestAnswerDialog() override;

    void ApplyCatalogue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::SuggestAnswerDialog> m_ui;
    Answer m_answer;
};

} // namespace velmora
