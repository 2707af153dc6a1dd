// Tests of the addresses the launcher opens.
#include <gtest/gtest.h>

#include "common/endpoints.h"
#include "launcher/suite_pages.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

TEST(SuitePagesTest, HomePageIsTheRomanianOneOnlyForExactlyRomanian)
{
    // A fixed base address, so the Romanian page is predictable: the base with "ro/" appended.
    OverrideEndpoint(QLatin1String(endpoint::HomePage), u"http://home.test/"_s);
    const struct
    {
        // Section and key names match whatever their case, and spaces around the value are
        // trimmed. The value itself must be "Romanian" in exactly that case. A missing file or a
        // missing Language section gives the base page.
        const char* options; // nullptr: no options.ini
        QString page;
    } cases[] = {
        { nullptr, u"http://home.test/"_s },
        { "[Language]\r\nSelected=Romanian\r\n", u"http://home.test/ro/"_s },
        { "[language]\r\nselected =  Romanian \r\n", u"http://home.test/ro/"_s },
        { "[Language]\r\nSelected=romanian\r\n", u"http://home.test/"_s },
        { "[Language]\r\nSelected=English\r\n", u"http://home.test/"_s },
        { "[Options]\r\nBlockPopup=1\r\n", u"http://home.test/"_s },
    };
    for (const auto& c : cases) {
        test::TempDataFolder data;
        if (c.options)
            data.write(u"options.ini"_s, c.options);
        EXPECT_EQ(HomePageAddress(), c.page) << (c.options ? c.options : "no options.ini");
    }
    // Clears the override so it does not carry into later tests that run in the same process.
    ClearEndpointOverrides();
}
