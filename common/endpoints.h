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
} // namespace endpoint

} // namespace velmora
