// Settings in options.ini and the endpoints with their overrides.
#include <QFile>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/endpoints.h"
#include "common/ini_file.h"
#include "common/settings.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

TEST(Settings, PopupBlocking)
{
    test::TempDataFolder data;
    EXPECT_FALSE(GetPopupBlocking()) << "no settings file";
    EXPECT_EQ(GetSelectedLanguage(), QString());
    const std::pair<const char*, bool> cases[] = {
        { "1", true },
        { "0", false },
        { "2", true },
        { "0x1", true },
        { "0X0", false },
        { "abc", false },
        { "", false },
    };
    for (const auto& [value, expected] : cases) {
        data.write(u"options.ini"_s, "[Options]\r\nBlockPopup=" + QByteArray(value) + "\r\n");
        EXPECT_EQ(GetPopupBlocking(), expected) << value;
    }
    data.write(u"options.ini"_s, "[options]\r\nblockpopup=1\r\n[Language]\r\nSelected= Romanian \r\n");
    EXPECT_TRUE(GetPopupBlocking());
    EXPECT_EQ(GetSelectedLanguage(), u"Romanian"_s);
    EXPECT_EQ(SettingsFile(), GetDataFolder() + u"options.ini"_s);
}

TEST(Endpoints, ShippedValuesAndOverrides)
{
    // The program folder holds a copy of the shipped file.
    const QString shipped = QStringLiteral(VELMORA_FIXTURES) + u"/../../data/endpoints.ini"_s;
    for (const char* key : { endpoint::PageRankHost, endpoint::UpdateServer, endpoint::SuggestServer,
             endpoint::HomePage, endpoint::PdfPrinterPage }) {
        const QString expected = IniReadString(shipped, u"Endpoints"_s, QLatin1String(key));
        EXPECT_FALSE(expected.isEmpty()) << key;
        EXPECT_EQ(Endpoint(QLatin1String(key)), expected) << key;
    }
    // The compiled-in defaults are the shipped file, key for key.
    const IniFile file(shipped);
    for (const auto& [key, value] : file.ReadSectionValues(u"Endpoints"_s))
        EXPECT_EQ(ShippedEndpoint(key.toUpper()), value) << qPrintable(key);
    EXPECT_EQ(ShippedEndpoint(u"NoSuchEndpoint"_s), QString());
    EXPECT_EQ(Endpoint(u"NoSuchEndpoint"_s), QString());
    OverrideEndpoint(QLatin1String(endpoint::UpdateServer), u"http://127.0.0.1:1"_s);
    EXPECT_EQ(Endpoint(QLatin1String(endpoint::UpdateServer)), u"http://127.0.0.1:1"_s);
    ClearEndpointOverrides();
}
