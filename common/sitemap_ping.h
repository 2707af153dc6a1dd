// Sitemap ping requests: the engines' endpoints, the request, and how an answer reads.
#pragma once

#include <QList>
#include <QString>

#include "common/http_client.h"

namespace velmora {

struct PingEngine
{
    QString caption; // row caption by which the engine is recognised
    const char* endpointKey; // host setting in endpoints.ini
    QString path;
    QString query; // "%1" stands for the address as typed
};

// Google, Bing, Yahoo, Ask, Moreover: the order in which a row caption is compared.
const QList<PingEngine>& PingEngines();
// The engine whose caption equals `caption` exactly, or nullptr.
const PingEngine* FindPingEngine(const QString& caption);

// Endpoint host + path + "?" + query, the typed address appended without
// encoding (a typed "http://" stays, so the scheme then appears twice).
QString PingRequestUrl(const PingEngine& engine, const QString& address);

enum class PingOutcome {
    Success, // status 200
    Failure, // no answer, 3xx (redirects are not followed), 4xx, 5xx
    NoStatus, // any other answer: the row's status stays empty
};

struct PingResult
{
    PingOutcome outcome = PingOutcome::Failure;
    long status = 0;
    QString reason; // transport error or "HTTP 302"; empty on success
};

PingResult ReadPingAnswer(const HttpResponse& response);

// The client every ping goes through: HTTP/1.0 with a keep-alive header,
// form content type, accept "text/html, */*", the suite's old agent, cookies
// within the client's life, no redirects, no proxy.
void PreparePingClient(HttpClient& client);

// POST with an empty body, the answer only read for its status.
PingResult SendPing(HttpClient& client, const QString& url);

} // namespace velmora
