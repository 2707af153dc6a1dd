// THomeFrame: the start page of the submission programs, a page of our own that leads through the four steps.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "submission/program_traits.h"

class QWebEngineView;

namespace velmora {

class StartWebPage;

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

// The main window's start page: a page of our own from the resources, in the
// catalogue's language, listing the four steps with a button each, the open
// profile and how far its submission has come. Its browser is built after the
// main window's first paint (CreatePage), so the window shows at once; until
// then the frame is plain white, as the start page always was.
class THomeFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit THomeFrame(QWidget* parent = nullptr);
    ~THomeFrame() override;

    // The program's wording; the texts are read from the catalogue section
    // (the program's main section), falling back to the wording's English.
    void SetTexts(const QString& section, const StartPageTexts& wording);
    void ShowState(const StartPageState& state);
    void CreatePage();

    // The page's browser, once built (tests read the page through it).
    QWebEngineView* View() const { return m_view; }
    // Number of the last state handed to the page; the page marks its body
    // with the number it has drawn.
    int Serial() const { return m_serial; }

signals:
    // A step's button was pressed on the page (queued: the page's own event
    // has ended before a modal window opens).
    void stepRequested(velmora::StartStep step);

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ReadTexts();
    QJsonObject PageState(const StartPageState& state) const;
    QUrl PageUrl() const;

    QWebEngineView* m_view = nullptr;
    StartWebPage* m_page = nullptr;
    QString m_section;
    StartPageTexts m_wording;
    QString m_doneText = QStringLiteral("Done");
    bool m_textsRead = false;
    QJsonObject m_shown; // what the page shows, or is about to
    int m_serial = 0;
};

} // namespace velmora
