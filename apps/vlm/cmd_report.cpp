// vlm report --program arvent|brisel|castrel --profile NAME --out FILE

#include <QFileInfo>

#include "common/atomic_save.h"
#include "common/data_folder.h"
#include "common/error.h"
#include "common/printable_text.h"
#include "common/suite_registry.h"
#include "submission/directory_table.h"
#include "submission/feed_profile_store.h"
#include "submission/product_store.h"
#include "submission/profile_store.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "submission/website_profile_store.h"
#include "vlm_command.h"

namespace {

using namespace Qt::StringLiterals;
using namespace velmora;

constexpr char kUsage[] = "report --program arvent|brisel|castrel --profile NAME --out FILE";

// Prints the reason and the usage line to the error stream and returns the usage exit code.
int Usage(const QString& why)
{
    vlm::Err(why + u"\nusage: vlm "_s + QString::fromLatin1(kUsage) + u'\n');
    return vlm::Usage;
}

int Run(const QStringList& args)
{
    QString program, profile, out;
    // Options come in pairs and may be in any order; a repeated option keeps its last value.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        // E.g. a lone --out at the end is reported as missing its value.
        if (i + 1 >= args.size())
            return Usage(u"missing value after "_s + PrintableText(args[i]));
        const QString& value = args[i + 1];
        if (args[i] == u"--program")
            program = value;
        else if (args[i] == u"--profile")
            profile = value;
        else if (args[i] == u"--out")
            out = value;
        else
            return Usage(u"unknown option "_s + PrintableText(args[i]));
    }
    if (program.isEmpty() || profile.isEmpty() || out.isEmpty())
        return Usage(u"--program, --profile and --out are required"_s);
    const SuiteProgram* suite = FindSuiteProgram(program);
    // The lookup must return a program whose key is exactly the given text and which has a
    // database.
    if (!suite || suite->key != program || suite->database.isEmpty())
        return Usage(u"unknown program "_s + PrintableText(program));

    // The name becomes part of a path: only a name the program itself could
    // have created is accepted.
    if (ProfileStore::CheckName(profile, {}, suite->profileListName) != ProfileStore::NameProblem::None) {
        vlm::Err(u"invalid profile name: "_s + PrintableText(profile) + u'\n');
        return vlm::Failed;
    }
    // Castrel reads the product store, Brisel the feed store, and any other program the website
    // profile file.
    const bool product = suite->id == SuiteProgramId::Castrel;
    const bool feed = suite->id == SuiteProgramId::Brisel;
    const QString profileFile = product ? ProductStore().ProfileFile(profile)
        : feed                          ? FeedProfileStore().ProfileFile(profile)
                                        : WebsiteProfileFile(profile);
    // A missing profile is reported before anything is loaded, together with the file path that
    // was tried.
    if (!QFileInfo(profileFile).isFile()) {
        vlm::Err(
            u"no such profile: "_s + PrintableText(profile) + u" (" + PrintableText(profileFile) + u")\n");
        return vlm::Failed;
    }

    // The values a details window would show after loading the profile.
    ReportInput input;
    if (feed) {
        AddFeedReportRows(input, FeedReportValuesOf(profile, LoadFeedProfile(profile), profileFile));
    } else if (product) {
        const ProductProfile values = LoadProductProfile(profile);
        AddProductReportRows(input, { profile, values.padUrl, values.backlink, values.email });
    } else {
        AddWebsiteReportRows(input, WebsiteReportValuesOf(profile, LoadWebsiteProfile(profile), profileFile));
    }
    DirectoryTable table;
    table.Open(GetDataFolder() + suite->database);
    // The directory rows combine the program's database with the profile's submitted set.
    input.directories = ReportDirectoryRows(table, SubmittedSet::Load(profileFile));
    // The time stamp is set just before the lines are built.
    StampReportNow(input);
    // The joined report is written as UTF-8 through AtomicSave.
    AtomicSave(out, JoinReport(BuildReportLines(input)).toUtf8());
    return vlm::Ok;
}

const vlm::Registration registration({ "report", kUsage, false, Run });

} // namespace
