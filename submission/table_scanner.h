// The bytes of a table file: where they are kept (huge pages for large files) and the scanner that finds the
// bytes that matter.
#pragma once

#include <array>

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::table_scan {

// Everything but these four bytes is plain text. The same bytes mean the
// same in Windows-1252 and UTF-8, so one scanner serves both.
enum : quint8 { kPlain, kQuote, kBar, kLineEnd };

constexpr std::array<quint8, 256> MakeClasses()
{
    std::array<quint8, 256> classes {};
    classes[uchar('"')] = kQuote;
    classes[uchar('|')] = kBar;
    classes[uchar('\r')] = kLineEnd;
    classes[uchar('\n')] = kLineEnd;
    return classes;
}
inline constexpr std::array<quint8, 256> kClasses = MakeClasses();

// The first byte at or after pos that is not plain text, or n. Inline: it is
// the loader's innermost loop.
inline qsizetype NextSpecial(const char* p, qsizetype pos, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), bar = _mm_set1_epi8('|');
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; pos + 16 <= n; pos += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, bar)),
            _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (const int mask = _mm_movemask_epi8(hit))
            return pos + __builtin_ctz(unsigned(mask));
    }
#endif
    while (pos < n && kClasses[uchar(p[pos])] == kPlain)
        ++pos;
    return pos;
}

// Length in UTF-16 units of UTF-8 bytes: every byte but continuation bytes,
// two for a 4-byte sequence.
inline qsizetype Utf16Units(const char* p, qsizetype n)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(p[i]);
        units += (c & 0xC0) != 0x80;
        units += c >= 0xF0;
    }
    return units;
}

// A block for the file bytes, freed with FreeBlock. Large ones ask for huge
// pages: a 20 MB file otherwise costs thousands of page faults while it is read.
char* AllocateBlock(qsizetype size);
void FreeBlock(char* block);

} // namespace velmora::table_scan
