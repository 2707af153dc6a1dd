// SuggestAnswerDialog: what the suggestion's answer was: sent (TSuggestOk) or not (TSuggestError).
#include "suggest_answer_dialog.h"

#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "launcher/launcher_pictures.h"
#include "ui_suggest_answer_dialog.h"

namespace velmora {

SuggestAnswerDialog::SuggestAnswerDialog(Answer answer, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SuggestAnswerDialog>())
    , m_answer(answer)
{
    LoadLauncherPictures();
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const bool sent = answer == Answer::Sent;
    // The two instances get distinct object names, so each can be told apart from the other.
    setObjectName(sent ? QStringLiteral("TSuggestOk") : QStringLiteral("TSuggestError"));
    setWindowTitle(sent ? QStringLiteral("Info") : QStringLiteral("Error"));
    // These English texts are the defaults; ApplyCatalogue replaces them at each show.
    m_ui->MessageLabel->setText(sent
            ? QStringLiteral("Your suggestion was succesfully sent to our administrators.")
            : QStringLiteral("There was an error in sending your suggestion. Please try again later."));
    m_ui->AnswerImage->setPicture(
        sent ? QStringLiteral(":/launcher/success.svg") : QStringLiteral(":/launcher/warning.svg"));
    // OK only accepts; this dialog reports no other outcome.
    connect(m_ui->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

SuggestAnswerDialog::~SuggestAnswerDialog() = default;

void SuggestAnswerDialog::ApplyCatalogue()
{
    const bool sent = m_answer == Answer::Sent;
    // Sent uses keys "Success" and "ThankYou", Failed uses "Error" and "SuggestError"; "Ok" serves
    // both.
    velmora::ApplyCatalogue(this, QStringLiteral("Suggest"),
        {
            { sent ? QStringLiteral("Success") : QStringLiteral("Error"), Caption(this) },
            { sent ? QStringLiteral("ThankYou") : QStringLiteral("SuggestError"), Text(m_ui->MessageLabel) },
            { QStringLiteral("Ok"), Text(m_ui->OkBtn) },
        });
}

void SuggestAnswerDialog::showEvent(QShowEvent* event)
{
    // The catalogue is applied at each show, so a language chosen since the last one is picked up.
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
