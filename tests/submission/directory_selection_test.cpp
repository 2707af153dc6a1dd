// Tests of the selection rules: which rows a filtered selection ticks and the language list.
#include <gtest/gtest.h>

#include "submission/directory_selection.h"

using namespace velmora;

TEST(SelectionRules, MatchingIsExactAsDocumented)
{
    // The filter asks for language English, page rank 3, type Paid and registration True.
    const SelectionFilter filter { QStringLiteral("English"), QStringLiteral("3"), QStringLiteral("Paid"),
        QStringLiteral("True") };
    struct Case
    {
        const char* what;
        FilterCells cells;
        bool match;
    };
    auto cells = [](const char* l, const char* p, const char* t, const char* r) {
        return FilterCells { QString::fromUtf8(l), QString::fromUtf8(p), QString::fromUtf8(t),
            QString::fromUtf8(r) };
    };
    // Only the type is compared after lowering the chosen value. Stored "paid" matches the chosen
    // "Paid", but stored "Paid" does not. Language, rank and registration must match exactly, with
    // case and blanks counting.
    const Case cases[] = {
        { "all equal, type stored lower case", cells("English", "3", "paid", "True"), true },
        { "type stored as chosen", cells("English", "3", "Paid", "True"), false },
        { "language in other case", cells("english", "3", "paid", "True"), false },
        { "language with a blank", cells("English ", "3", "paid", "True"), false },
        { "other page rank", cells("English", "4", "paid", "True"), false },
        { "empty page rank", cells("English", "", "paid", "True"), false },
        { "registration false", cells("English", "3", "paid", "False"), false },
        { "registration empty", cells("English", "3", "paid", ""), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilter(c.cells, filter), c.match) << c.what;

    SelectionFilter noReg = filter;
    // Choosing False still does not match an empty registration cell, and a cell holding False
    // does match.
    noReg.registration = QStringLiteral("False");
    EXPECT_FALSE(MatchesFilter(cells("English", "3", "paid", ""), noReg)) << "empty matches neither choice";
    EXPECT_TRUE(MatchesFilter(cells("English", "3", "paid", "False"), noReg));
}

TEST(SelectionRules, LanguageItemsKeepCaseVariantsAndSort)
{
    // Exact duplicates merge, and "German " merges with "German", so blanks are trimmed before
    // comparing. Case variants stay as separate items. The expected order puts "english" after
    // "English" but before "German", so it is not raw code-point order.
    const QStringList merged = MergeLanguageItems({ QStringLiteral("German") },
        { QStringLiteral("English"), QStringLiteral("english"), QStringLiteral("German "),
            QStringLiteral("English"), QStringLiteral("Dutch") });
    EXPECT_EQ(merged,
        (QStringList { QStringLiteral("Dutch"), QStringLiteral("English"), QStringLiteral("english"),
            QStringLiteral("German") }));
}
