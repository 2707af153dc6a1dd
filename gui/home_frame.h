// THomeFrame: the start page of the submission programs, a page of our own that leads through the four steps.
#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "submission/program_traits.h"

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class HomeFrame;
}

namespace velmora {

// The steps of a submission as the start page lists them.
enum class StartStep { Profile, Details, Select, Submit };

// What the start page shows; the main window gathers it.
struct StartPageState
{
    QString profileName; // empty: no profile open
    bool detailsFilled = false;
    bool directoriesChosen = false;
    bool sessionStarted = false;
    int submitted = 0; // directories of the database the open profile has a record of
    int directories = 0; // records in the database
    // The captions and states of the menu items the buttons stand for.
    QString detailsCaption;
    QString selectCaption;
    QString submitCaption;
    bool selectEnabled = false;
    bool submitEnabled = false;
};

// The main window's start page, in the catalogue's language: the four steps
// as rows with a mark (done, current, to do), a title, a hint and a button,
// the open profile and how far its submission has come. Plain widgets, so it
// shows with the window's first paint and costs no browser process.
class THomeFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit THomeFrame(QWidget* parent = nullptr);
    ~THomeFrame() override;

    // The program's wording; the texts are read from the catalogue section
    // (the program's main section) when the page is next drawn, falling back
    // to the wording's English.
    void SetTexts(const QString& section, const StartPageTexts& wording);
    void ShowState(const StartPageState& state);

    // A step's row and its parts: the row's "state" property is "done",
    // "current" or "todo".
    QFrame* StepRow(StartStep step) const;
    QPushButton* StepButton(StartStep step) const;

signals:
    // A step's button was pressed (queued: the click has ended before a
    // modal window opens).
    void stepRequested(velmora::StartStep step);

private:
    struct StepParts
    {
        QFrame* row;
        QLabel* mark;
        QLabel* title;
        QLabel* hint;
        QPushButton* button;
    };
    StepParts Parts(StartStep step) const;
    void ReadTexts();

    std::unique_ptr<Ui::HomeFrame> m_ui;
    QString m_section;
    StartPageTexts m_wording;
    QString m_doneText = QStringLiteral("Done");
    bool m_textsRead = false;
};

} // namespace velmora
