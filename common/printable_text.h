// PrintableText: text from outside made safe to show in a message.
#pragma once

#include <QString>
#include <QStringView>

namespace velmora {

// Control characters (C0, DEL, C1) written as escapes ("\n", "\r", "\t",
// "\x1B"), so text from a file, a server or a command line cannot move the
// cursor, retitle a terminal or forge a line of a message. Everything else,
// backslashes included, stays as it is.
QString PrintableText(QStringView text);

} // namespace velmora
