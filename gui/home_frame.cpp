// THomeFrame: the start page's texts from the catalogue, the steps' marks and buttons, and the profile's
// count.
#include "gui/home_frame.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "gui/catalogue_text.h"
#include "ui_home_frame.h"

namespace velmora {

namespace {

// The order of this array is the step index used by ShowState's arrays, so mark i shows the number
// i + 1.
constexpr StartStep kSteps[]
    = { StartStep::Profile, StartStep::Details, StartStep::Select, StartStep::Submit };

// A menu item's caption as a button's: the menu's mnemonic goes (the menu
// keeps its shortcut), a literal "&" stays.
QString ButtonCaption(QString text)
{
    // Doubled ampersands are parked as a control character so that removing single ones leaves
    // them alone. For example, "&Save && Exit" becomes "Save && Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', QStringLiteral("&&"));
    return text.trimmed();
}

QFont Scaled(QFont font, qreal factor, QFont::Weight weight)
{
    // A font set in pixels reports a point size of -1, so its pixel size is scaled and rounded
    // instead: 12 px × 1.45 = 17.4 gives 17.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

// The style sheet's rules that hang on a property see its new value only
// once the widget is polished again.
void Repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Children are repolished too, because rules keyed on the parent's property can select them as
    // descendants.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
    widget->update();
}

} // namespace

THomeFrame::THomeFrame(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::HomeFrame>())
{
    m_ui->setupUi(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // Sizes follow the desktop's font rather than fixed pixels.
    const QFont base = font();
    m_ui->Heading->setFont(Scaled(base, 1.45, QFont::DemiBold));
    m_ui->ProfileName->setFont(Scaled(base, 1.0, QFont::Bold));
    for (StartStep step : kSteps) {
        const StepParts parts = Parts(step);
        parts.mark->setFont(Scaled(base, 1.0, QFont::DemiBold));
        parts.title->setFont(Scaled(base, 1.0, QFont::DemiBold));
        parts.hint->setFont(Scaled(base, 0.92, QFont::Normal));
        // The click only posts a zero timer, and the signal fires from the event loop after the
        // click has ended. The step is captured by value, so each button emits its own step.
        connect(parts.button, &QPushButton::clicked, this,
            [this, step] { QTimer::singleShot(0, this, [this, step] { emit stepRequested(step); }); });
    }
    // Starting at false means the first ShowState with a profile open sees a change and
    // repolishes, while one without a profile does not.
    m_ui->ProfileBox->setProperty("open", false);
    m_ui->CountLabel->hide();
    m_ui->SubmittedBar->hide();
}

THomeFrame::~THomeFrame() = default;

THomeFrame::StepParts THomeFrame::Parts(StartStep step) const
{
    switch (step) {
    case StartStep::Profile:
        return { m_ui->ProfileStep, m_ui->ProfileStepMark, m_ui->ProfileStepTitle, m_ui->ProfileStepHint,
            m_ui->ProfileStepBtn };
    case StartStep::Details:
        return { m_ui->DetailsStep, m_ui->DetailsStepMark, m_ui->DetailsStepTitle, m_ui->DetailsStepHint,
            m_ui->DetailsStepBtn };
    case StartStep::Select:
        return { m_ui->SelectStep, m_ui->SelectStepMark, m_ui->SelectStepTitle, m_ui->SelectStepHint,
            m_ui->SelectStepBtn };
    case StartStep::Submit:
        break;
    }
    // Submit falls through to here, as does any value outside the switch, so the function always
    // returns the parts of some row.
    return { m_ui->SubmitStep, m_ui->SubmitStepMark, m_ui->SubmitStepTitle, m_ui->SubmitStepHint,
        m_ui->SubmitStepBtn };
}

QFrame* THomeFrame::StepRow(StartStep step) const
{
    return Parts(step).row;
}

QPushButton* THomeFrame::StepButton(StartStep step) const
{
    return Parts(step).button;
}

void THomeFrame::SetTexts(const QString& section, const StartPageTexts& wording)
{
    m_section = section;
    m_wording = wording;
    // The Done text goes back to English, and clearing the flag makes the next ShowState read the
    // texts again, from the new section.
    m_doneText = QStringLiteral("Done");
    m_textsRead = false;
}

void THomeFrame::ReadTexts()
{
    // The catalogue is read at most once per SetTexts, on the first ShowState after it.
    if (m_textsRead)
        return;
    m_textsRead = true;
    StartPageTexts& w = m_wording;
    const std::pair<const char*, QString*> texts[] = {
        { "StartHeading", &w.heading },
        { "StartProfileLabel", &w.profileLabel },
        { "StartNoProfile", &w.noProfile },
        { "StartProfileStep", &w.profileStep },
        { "StartProfileHint", &w.profileHint },
        { "StartDetailsStep", &w.detailsStep },
        { "StartDetailsHint", &w.detailsHint },
        { "StartSelectStep", &w.selectStep },
        { "StartSelectHint", &w.selectHint },
        { "StartSubmitStep", &w.submitStep },
        { "StartSubmitHint", &w.submitHint },
        { "StartCount", &w.count },
        { "StartDone", &m_doneText },
    };
    TextFallbacks fallbacks;
    for (const auto& [key, text] : texts)
        fallbacks.emplace_back(QString::fromLatin1(key), *text);
    const QHash<QString, QString> read = CatalogueTexts(m_section, fallbacks);
    for (const auto& [key, text] : texts)
        *text = read.value(QString::fromLatin1(key));
}

void THomeFrame::ShowState(const StartPageState& s)
{
    ReadTexts();
    const StartPageTexts& w = m_wording;
    m_ui->Heading->setText(w.heading);

    const bool open = !s.profileName.isEmpty();
    m_ui->ProfileLabel->setText(open ? w.profileLabel : w.noProfile);
    m_ui->ProfileName->setText(s.profileName);
    m_ui->ProfileName->setVisible(open);
    // arg fills the lowest-numbered marker first, so with 3 submitted out of 10 a count text "%1
    // of %2" reads "3 of 10".
    m_ui->CountLabel->setText(w.count.arg(s.submitted).arg(s.directories));
    m_ui->CountLabel->setVisible(open);
    // The max keeps the range from being 0 to 0 when the database is empty; Qt draws such a bar as
    // a busy indicator.
    m_ui->SubmittedBar->setRange(0, std::max(1, s.directories));
    m_ui->SubmittedBar->setValue(std::clamp(s.submitted, 0, std::max(1, s.directories)));
    m_ui->SubmittedBar->setVisible(open);
    // The box is repolished only when the value changes, so an unchanged state costs no restyling.
    if (m_ui->ProfileBox->property("open").toBool() != open) {
        m_ui->ProfileBox->setProperty("open", open);
        Repolish(m_ui->ProfileBox);
    }

    // The first step is done exactly when a profile is open; the other three also need a profile
    // open.
    const bool done[]
        = { open, open && s.detailsFilled, open && s.directoriesChosen, open && s.sessionStarted };
    const QString titles[] = { w.profileStep, w.detailsStep, w.selectStep, w.submitStep };
    const QString hints[] = { w.profileHint, w.detailsHint, w.selectHint.arg(s.directories), w.submitHint };
    // The profile step and the details step both stand for the details command, so both buttons
    // take its caption.
    const QString buttons[] = { s.detailsCaption, s.detailsCaption, s.selectCaption, s.submitCaption };
    const bool enabled[] = { true, true, s.selectEnabled, s.submitEnabled };
    bool currentGiven = false;
    for (int i = 0; i < 4; ++i) {
        const StepParts parts = Parts(kSteps[i]);
        QString state = QStringLiteral("todo");
        if (done[i]) {
            state = QStringLiteral("done");
        } else if (!currentGiven) {
            state = QStringLiteral("current");
            currentGiven = true;
        }
        // A done step shows a check mark with the Done tool tip; any other step shows its number,
        // 1 to 4.
        parts.mark->setText(done[i] ? QStringLiteral("\u2713") : QString::number(i + 1));
        parts.mark->setToolTip(done[i] ? m_doneText : QString());
        parts.title->setText(titles[i]);
        parts.hint->setText(hints[i]);
        parts.button->setText(ButtonCaption(buttons[i]));
        parts.button->setEnabled(enabled[i]);
        if (parts.row->property("state").toString() != state) {
            parts.row->setProperty("state", state);
            Repolish(parts.row);
        }
    }
}

} // namespace velmora
