// The command table of vlm and vlm-fill: registration, exit codes, output.
#pragma once

#include <functional>
#include <memory>

#include <QStringList>

class QCoreApplication;

namespace vlm {

// Exit codes shared by every subcommand.
enum Exit { Ok = 0, Failed = 1, Usage = 2 };

struct Command
{
    const char* name; // first word after "vlm"
    const char* usage; // shown by "vlm" without arguments
    bool needsBrowser; // runs in vlm-fill, which links the browser engine
    int (*run)(const QStringList& args); // args after the name
};

// The one command that needs the browser engine; vlm hands it to vlm-fill.
inline constexpr char kFillUsage[] = "fill --plan website|feed|pad|engine --values VALUES.json PAGE "
                                     "[--seed N] [--timeout SECONDS] [--smart]";

// Each command file registers itself with a static Registration object.
void Register(const Command& command);
struct Registration
{
    explicit Registration(const Command& command) { Register(command); }
};

// Prints to standard output / standard error as UTF-8.
void Out(const QString& text);
void Err(const QString& text);

// The main of both executables: picks the command named by argv[1] (usage
// and exit 2 when there is none), creates the application object and runs
// the command with the arguments after its name.
using MakeApplication = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;
int RunCommands(int argc, char** argv, const MakeApplication& makeApplication);

} // namespace vlm
