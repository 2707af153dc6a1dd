// PrintableText: text from outside made safe to show in a message.
#include "printable_text.h"

namespace velmora {

namespace {

// Covers C0 (below 0x20), DEL (0x7F) and C1 (0x80 to 0x9F); tab, CR and LF are included.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

// The first scan returns a plain copy when nothing needs escaping. Otherwise the clean prefix is
// copied and the rest escaped. Two hex digits suffice because every control code is at most 0x9F;
// for example, ESC (0x1B) becomes "\x1B". The reserve is only a starting size and grows as needed.
QString PrintableText(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && !IsControl(text[i].unicode()))
        ++i;
    if (i == text.size())
        return text.toString();
    static const char hex[] = "0123456789ABCDEF";
    QString out = text.first(i).toString();
    out.reserve(text.size() + 8);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!IsControl(c)) {
            out += QChar(c);
            continue;
        }
        switch (c) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QLatin1String("\\x");
            out += QLatin1Char(hex[(c >> 4) & 0xF]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    return out;
}

} // namespace velmora
