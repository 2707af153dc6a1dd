#pragma once

#include <QStringList>

namespace vlm {

// Exit codes shared by every subcommand.
enum Exit { Ok = 0, Failed = 1, Usage = 2 };

struct Command
{
    const char* name;   // first word after "vlm"
    const char* usage;  // shown by "vlm" without arguments
    bool needsBrowser;  // runs a QApplication with the browser engine
    int (*run)(const QStringList& args); // args after the name
};

// Each command file registers itself with a static Registration object.
void Register(const Command& command);
struct Registration
{
    explicit Registration(const Command& command) { Register(command); }
};

// Prints to standard output / standard error as UTF-8.
void Out(const QString& text);
void Err(const QString& text);

} // namespace vlm
