#pragma once

#include <optional>

#include <QString>

namespace velmora {

// Hosts and keys the suite talks to, read from endpoints.ini in the program
// folder (section "Endpoints"), with shipped defaults when the file or key is
// missing. Tests point them at 127.0.0.1.
QString Endpoint(const QString& key);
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
} // namespace endpoint

} // namespace velmora
