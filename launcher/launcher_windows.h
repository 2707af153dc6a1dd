// LauncherWindows: every window of the launcher, created at start and wired together.
#pragma once

#include <memory>

#include <QString>

namespace velmora {

class Tvlm;
class TOptionsUnit;
class TAppRestart;
class TDbManager;
class TArvent_AddDir;
class DeleteRecordDialog;
class TSuggest;
class TAbout;
class SuggestAnswerDialog;
enum class DatabaseKind;

// Created in the launcher's start order: the main window, then its dialogs.
// The dialogs are children of the main window and live as long as it does.
class LauncherWindows final
{
public:
    LauncherWindows();
    ~LauncherWindows();
    LauncherWindows(const LauncherWindows&) = delete;
    LauncherWindows& operator=(const LauncherWindows&) = delete;

    Tvlm* MainWindow() const { return m_main.get(); }
    TOptionsUnit* OptionsWindow() const { return m_options; }
    TAppRestart* RestartWindow() const { return m_restart; }
    TDbManager* DbManager() const { return m_dbManager; }
    TArvent_AddDir* AddDirWindow() const { return m_addDir; }
    DeleteRecordDialog* DeleteWindow(DatabaseKind kind) const;
    TSuggest* SuggestWindow() const { return m_suggest; }
    TAbout* AboutWindow() const { return m_about; }
    SuggestAnswerDialog* SuggestOkWindow() const { return m_suggestOk; }
    SuggestAnswerDialog* SuggestErrorWindow() const { return m_suggestError; }

private:
    std::unique_ptr<Tvlm> m_main;
    TOptionsUnit* m_options = nullptr;
    TAppRestart* m_restart = nullptr;
    TDbManager* m_dbManager = nullptr;
    TArvent_AddDir* m_addDir = nullptr;
    DeleteRecordDialog* m_delete[3] = {};
    TSuggest* m_suggest = nullptr;
    TAbout* m_about = nullptr;
    SuggestAnswerDialog* m_suggestOk = nullptr;
    SuggestAnswerDialog* m_suggestError = nullptr;
};

// Starts a program of the suite; a program that cannot be started is logged.
void StartProgramLogged(const QString& program);

} // namespace velmora
