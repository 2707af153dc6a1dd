// The suite's programs and the files each one owns.
#include "common/suite_registry.h"

using namespace Qt::StringLiterals;

namespace velmora {

const QList<SuiteProgram>& SuitePrograms()
{
    // Built on first call and kept for the process; the order must follow SuiteProgramId, since
    // SuiteProgramOf indexes this list by the enum's value.
    static const QList<SuiteProgram> programs = {
        { SuiteProgramId::Velmora, u"Velmora"_s, u"velmora"_s, {}, {}, {}, {} },
        { SuiteProgramId::Arvent, u"Arvent"_s, u"arvent"_s, u"db/Arvent.csv"_s, u"arvent/"_s,
            u"profiles.vlm"_s, u"SubmissionReport"_s },
        { SuiteProgramId::Brisel, u"Brisel"_s, u"brisel"_s, u"db/Brisel.csv"_s, u"feed/"_s, u"list.vlm"_s,
            u"Brisel_SubmissionReport"_s },
        { SuiteProgramId::Castrel, u"Castrel"_s, u"castrel"_s, u"db/Castrel.csv"_s, u"products/"_s,
            u"list.vlm"_s, u"Castrel_SubmissionReport"_s },
        { SuiteProgramId::Elvane, u"Elvane"_s, u"elvane"_s, {}, {}, {}, {} },
        { SuiteProgramId::Dunmere, u"Dunmere"_s, u"dunmere"_s, {}, {}, {}, {} },
    };
    return programs;
}

const SuiteProgram& SuiteProgramOf(SuiteProgramId id)
{
    // The reference stays valid for the whole run because the list is static.
    return SuitePrograms()[qsizetype(id)];
}

const SuiteProgram* FindSuiteProgram(const QString& name)
{
    // The first program whose name matches ignoring case is returned, so "arvent" finds Arvent.
    for (const SuiteProgram& p : SuitePrograms())
        if (name.compare(p.name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QList<SuiteProgram> SubmissionPrograms()
{
    QList<SuiteProgram> result;
    // A non-empty database marks a submission program; the result holds copies, in registry order.
    for (const SuiteProgram& p : SuitePrograms())
        if (!p.database.isEmpty())
            result.append(p);
    return result;
}

} // namespace velmora
