// The suite's programs and the files each one owns: the one place their names are written.
#pragma once

#include <QList>
#include <QString>

namespace velmora {

enum class SuiteProgramId { Velmora, Arvent, Brisel, Castrel, Elvane, Dunmere };

struct SuiteProgram
{
    SuiteProgramId id;
    QString name; // executable and application name: "Arvent"
    QString key; // lower-case name, as `vlm` takes it: "arvent"
    // Submission programs only; empty otherwise. Paths are relative to the
    // data folder.
    QString database; // "db/Arvent.csv"
    QString profileFolder; // "arvent/"
    QString profileListName; // the list file inside the profile folder: "profiles.vlm"
    // The catalogue section of its submission report's labels.
    QString reportLabelSection; // "SubmissionReport", "Brisel_SubmissionReport", ...
};

// Every program of the suite, the launcher first.
const QList<SuiteProgram>& SuitePrograms();
const SuiteProgram& SuiteProgramOf(SuiteProgramId id);
// By name, case-insensitive (so the key finds it too); null for a name that
// is not the suite's.
const SuiteProgram* FindSuiteProgram(const QString& name);
// The programs that own a database and a profile folder.
QList<SuiteProgram> SubmissionPrograms();

} // namespace velmora
