// Text encodings: decoding by mark, Windows-1252 tables, and encoding without losing text.
#include "text_encoding.h"

#include <QtEndian>

namespace velmora {

namespace {

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves undefined
// map to the C1 control of the same number, so every byte survives a round trip.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The byte for one UTF-16 unit, or -1 when the code page has none.
int ByteFor(char16_t c)
{
    // ASCII and the range 0xA0-0xFF have the same number in the code page and in UTF-16, so such a
    // unit is its own byte; for example U+00E9 becomes byte 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // Only units found in the 32-entry table map to 0x80-0x9F, the byte being 0x80 plus the
    // entry's position; the first match wins.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == c)
            return 0x80 + i;
    // Anything above U+00FF that the table lacks, including either half of a surrogate pair, has
    // no byte.
    return -1;
}

} // namespace

TextEncoding DetectBom(QByteArrayView bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The size checks keep a short input from being read past its end; empty input falls through
    // to Ansi.
    if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return TextEncoding::Utf8;
    if (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return TextEncoding::Utf16LE;
    if (bytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return TextEncoding::Utf16BE;
    // Without a recognised mark the bytes are taken as Windows-1252, which decodes any byte
    // sequence.
    return TextEncoding::Ansi;
}

int BomLength(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Ansi:
        break;
    }
    return 0;
}

QString FromWindows1252(QByteArrayView bytes)
{
    // One byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only bytes 0x80-0x9F go through the table; every other byte is its own code point, so
        // byte 0x41 gives U+0041.
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray ToWindows1252(QStringView text, bool* ok)
{
    QByteArray bytes;
    // At most one byte per unit, so this reservation is never outgrown; a surrogate pair gives one
    // byte for its two units.
    bytes.reserve(text.size());
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int b = ByteFor(c);
        if (b >= 0) {
            bytes.append(char(b));
            continue;
        }
        // An unpaired surrogate or any other unmappable unit still yields a single '?'.
        all = false;
        // One replacement per character, not per half of a surrogate pair.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append('?');
    }
    // ok may be null when the caller wants only the bytes.
    if (ok)
        *ok = all;
    return bytes;
}

bool FitsWindows1252(QStringView text)
{
    // Uses the same mapping as ToWindows1252, so true here means that call would report ok.
    for (QChar c : text)
        if (ByteFor(c.unicode()) < 0)
            return false;
    return true;
}

QString DecodeText(QByteArrayView bytes, TextEncoding* detected)
{
    // detected is set before decoding, so the caller learns the encoding even when the text is
    // Ansi.
    const TextEncoding encoding = DetectBom(bytes);
    if (detected)
        *detected = encoding;
    // BomLength is 0 for Ansi, so there the whole input is decoded.
    const QByteArrayView body = bytes.sliced(BomLength(encoding));
    switch (encoding) {
    case TextEncoding::Ansi:
        return FromWindows1252(body);
    case TextEncoding::Utf8:
        return QString::fromUtf8(body);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // A dangling last byte of an odd-length file carries no character.
        const qsizetype units = body.size() / 2;
        QString text(units, Qt::Uninitialized);
        QChar* out = text.data();
        // Units are copied as they are, with no pairing check; bytes 41 00 give U+0041 as
        // little-endian but 0x4100 as big-endian.
        for (qsizetype i = 0; i < units; ++i) {
            const char* p = body.data() + 2 * i;
            out[i] = QChar(encoding == TextEncoding::Utf16LE ? qFromLittleEndian<quint16>(p)
                                                             : qFromBigEndian<quint16>(p));
        }
        return text;
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

QByteArray EncodeText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ansi:
        return ToWindows1252(text);
    case TextEncoding::Utf8:
        // UTF-8 output always starts with the mark, so DecodeText reads the result back as Utf8
        // rather than as Ansi.
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // Two bytes of mark plus two per unit; units are written unchanged, so surrogate pairs
        // pass through intact.
        QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
        char* p = bytes.data();
        const bool le = encoding == TextEncoding::Utf16LE;
        const quint16 bom = 0xFEFF;
        // 0xFEFF written in the chosen byte order gives FF FE or FE FF, the marks DetectBom
        // recognises.
        le ? qToLittleEndian(bom, p) : qToBigEndian(bom, p);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const quint16 u = text[i].unicode();
            le ? qToLittleEndian(u, p + 2 + 2 * i) : qToBigEndian(u, p + 2 + 2 * i);
        }
        return bytes;
    }
    }
    return {};
}

TextEncoding LosslessEncoding(QStringView text, TextEncoding current, TextEncoding unicodeFallback)
{
    // A Unicode file never drops back to Ansi, even when its text would fit.
    if (current != TextEncoding::Ansi)
        return current;
    // An Ansi file whose text holds a character above U+00FF that the table lacks moves to
    // unicodeFallback; otherwise it stays Ansi.
    return FitsWindows1252(text) ? TextEncoding::Ansi : unicodeFallback;
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // The text before the break is appended even when empty, so blank lines survive:
        // "a\r\n\nb" gives "a", "", "b", the LF after the CR being skipped.
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break is added, so "a\n" gives just "a" and empty text gives an
    // empty list.
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

} // namespace velmora
