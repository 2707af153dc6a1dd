// Endpoints: the hosts and keys the suite talks to, from endpoints.ini, and their key names.
#pragma once

#include <optional>

#include <QString>

namespace velmora {

// Hosts and keys the suite talks to, read from endpoints.ini (section
// "Endpoints"): the user's file in the data folder first, key by key, then the
// program folder's, then the shipped defaults. Tests point them at 127.0.0.1.
QString Endpoint(const QString& key);
// The user's own endpoints.ini in the data folder.
QString UserEndpointsFile();
// Writes one key into the user's endpoints.ini, which is kept readable by its
// owner only (mode 0600) because it may hold a secret such as an API key.
// Throws velmora::Error("Unable to write to " + path) on failure.
void WriteUserEndpoint(const QString& key, const QString& value);
// The same without the user's file: for settings that a file in the shared
// data folder must not choose (the installers' signing key).
QString ProgramEndpoint(const QString& key);
// The default shipped with the suite, whatever endpoints.ini says.
QString ShippedEndpoint(const QString& key);

// Process-local replacement of one endpoint, for tests that point the suite at
// a local server without touching the shared program folder. Endpoint()
// consults EndpointOverride() before endpoints.ini.
void OverrideEndpoint(const QString& key, const QString& value);
void ClearEndpointOverrides();
std::optional<QString> EndpointOverride(const QString& key);

// Known keys.
namespace endpoint {
inline constexpr char PageRankHost[] = "PageRankHost"; // "http://host" without path
inline constexpr char UpdateServer[] = "UpdateServer";
inline constexpr char SuggestServer[] = "SuggestServer";
inline constexpr char HomePage[] = "HomePage";
inline constexpr char PdfPrinterPage[] = "PdfPrinterPage";
inline constexpr char PageRankProvider[] = "PageRankProvider"; // "toolbar" or "openpagerank"
inline constexpr char OpenPageRankHost[] = "OpenPageRankHost";
inline constexpr char OpenPageRankKey[] = "OpenPageRankKey"; // secret: never logged or shown
// Sitemap ping endpoints ("http://host"), the Yahoo application id, and the
// full IndexNow submission address.
inline constexpr char PingGoogle[] = "PingGoogle";
inline constexpr char PingBing[] = "PingBing";
inline constexpr char PingYahoo[] = "PingYahoo";
inline constexpr char PingAsk[] = "PingAsk";
inline constexpr char PingMoreover[] = "PingMoreover";
inline constexpr char YahooAppId[] = "YahooAppId";
inline constexpr char IndexNow[] = "IndexNow";
// Hosts of the search engines' add-URL pages ("http://host").
inline constexpr char AddUrlGoogle[] = "AddUrlGoogle";
inline constexpr char AddUrlYahoo[] = "AddUrlYahoo";
inline constexpr char AddUrlBing[] = "AddUrlBing";
inline constexpr char AddUrlWhatUSeek[] = "AddUrlWhatUSeek";
inline constexpr char AddUrlOkidoki[] = "AddUrlOkidoki";
inline constexpr char InstallerPublicKey[] = "InstallerPublicKey"; // minisign public key, program folder only
inline constexpr char FacebookPage[] = "FacebookPage";
inline constexpr char TwitterPage[] = "TwitterPage";
} // namespace endpoint

} // namespace velmora
