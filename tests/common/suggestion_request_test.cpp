// Tests of the suggestion request and of how its answer is read, against a local server.
#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "common/endpoints.h"
#include "common/error.h"
#include "common/suggestion_request.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

TEST(SuggestionRequest, QueryInOrderWithEveryValueEncoded)
{
    // The suggest server override holds until ClearEndpointOverrides at the end of the test, so
    // the expected URL below has a fixed base instead of the configured one.
    OverrideEndpoint(QLatin1String(endpoint::SuggestServer), u"http://suggest.test/"_s);
    Suggestion s;
    // Kind 2 stands for "pad_directories", because the names are looked up by index in the table
    // that is checked further down.
    s.kind = 2;
    // The title holds &, ', #, = and ?, and each is percent-encoded so that none can split or end
    // the query: '&' becomes %26, '#' becomes %23, and a space becomes %20.
    s.title = u"Tom & Jerry's #1 = best?"_s;
    s.url = u"http://a.example/x?y=1&z=2"_s;
    s.formUrl = u"http://a.example/add page"_s;
    s.pageRank = u"7"_s;
    s.type = u"paid"_s;
    s.registration = u"true"_s;
    // Letters outside ASCII are sent as their UTF-8 bytes, so â becomes %C3%A2 and ă becomes
    // %C4%83.
    s.language = u"Rom\u00e2n\u0103"_s;
    // The parameters come out in a fixed order: kind, title, url, form_url, page_rank, type,
    // registration, language. The ':' and '/' inside the url values are encoded, while the base
    // address stays as it was given.
    EXPECT_EQ(SuggestionRequestUrl(s),
        u"http://suggest.test/suggest/"
        u"add.php?kind=pad_directories&title=Tom%20%26%20Jerry%27s%20%231%20%3D%20best%3F"
        "&url=http%3A%2F%2Fa.example%2Fx%3Fy%3D1%26z%3D2&form_url=http%3A%2F%2Fa.example%2Fadd%20page&page_"
        "rank=7"
        "&type=paid&registration=true&language=Rom%C3%A2n%C4%83"_s);

    // The position in this array is the kind number, so with five names only 0 to 4 are valid.
    const char* kinds[]
        = { "web_directories", "feed_directories", "pad_directories", "search_engines", "sitemap_ping" };
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(SuggestionKind(entry), QLatin1String(kinds[entry]));
    // One past the last kind throws Error instead of producing an empty name.
    EXPECT_THROW(SuggestionKind(5), Error);
    ClearEndpointOverrides();
}

TEST(SuggestionRequest, OnlyOkAtTheStartIsSuccess)
{
    // The server thread reads answer and status while the test loop changes them, so every access
    // to them goes under the mutex.
    test::TestServer server;
    std::mutex mutex;
    std::string answer;
    int status = 200;
    std::multimap<std::string, std::string> params;
    // The handler keeps the query parameters of the latest request and answers with whatever
    // status and body are current at that moment.
    server.server().Get("/suggest/add.php", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        params = req.params;
        res.status = status;
        res.set_content(answer, "text/html");
    });
    server.start();
    OverrideEndpoint(QLatin1String(endpoint::SuggestServer), server.url(QString()));

    Suggestion s;
    // Kind 4 is "sitemap_ping", the last entry of the table in the test above.
    s.kind = 4;
    s.title = u"a&b=c"_s;
    // Success needs status 200 and a body that begins with lowercase "ok", optionally after a
    // UTF-8 byte order mark. Uppercase, a leading space, an empty body, a lone "o" and status 500
    // all fail.
    const struct
    {
        int status;
        const char* body;
        bool accepted;
    } cases[] = {
        { 200, "ok", true },
        { 200, "ok, thank you", true },
        { 200, "\xEF\xBB\xBFok", true },
        { 200, "OK", false },
        { 200, " ok", false },
        { 200, "", false },
        { 200, "o", false },
        { 500, "ok", false },
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            answer = c.body;
            status = c.status;
        }
        // The status and body are streamed on failure so the failing case can be identified.
        EXPECT_EQ(SendSuggestion(s), c.accepted) << c.status << " " << c.body;
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(params.find("kind")->second, "sitemap_ping");
        EXPECT_EQ(params.find("title")->second, "a&b=c");
        // Eight parameters arrive even though only kind and title were set, which matches the
        // eight fields of the URL in the first test.
        EXPECT_EQ(params.size(), 8u);
    }
    server.stop();
    // Once the server is stopped the connection fails, and SendSuggestion returns false rather
    // than throwing.
    EXPECT_FALSE(SendSuggestion(s)); // nobody answers
    ClearEndpointOverrides();
}

TEST(SuggestionRequest, AnAnswerThatRunsOnIsAbandonedAtItsCap)
{
    // "ok" followed by 2 GiB: the answer is given up once past the cap,
    // without a length as with one.
    test::TestServer server;
    // The provider runs on a server thread while the test thread reads this counter, so it is
    // atomic.
    std::atomic<size_t> sent { 0 };
    // The provider sends 64 KiB blocks of spaces, with "ok" in front of the first block, until 2
    // << 30 = 2,147,483,648 bytes. The sent counter records how far the server got.
    const auto endless = [&sent](size_t offset, httplib::DataSink& sink) {
        if (offset >= (size_t(2) << 30))
            return sink.done(), true;
        const std::string block
            = offset == 0 ? "ok" + std::string(64 * 1024, ' ') : std::string(64 * 1024, ' ');
        sent = offset + block.size();
        // write returns false once the client has hung up, which ends the provider.
        return sink.write(block.data(), block.size());
    };
    // The chunked route sends no Content-Length, so the client can only stop by counting the bytes
    // it reads.
    server.server().Get("/chunked/suggest/add.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", endless);
    });
    // The sized route announces the full 2 GiB length up front, so the client must refuse a body
    // even when its length is known.
    server.server().Get("/sized/suggest/add.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(size_t(2) << 30, "text/plain",
            [endless](size_t offset, size_t, httplib::DataSink& sink) { return endless(offset, sink); });
    });
    server.start();
    for (const char* prefix : { "/chunked", "/sized" }) {
        sent = 0;
        OverrideEndpoint(QLatin1String(endpoint::SuggestServer), server.url(QLatin1String(prefix)));
        // The body starts with "ok", but abandoning it makes the send fail.
        EXPECT_FALSE(SendSuggestion({})) << prefix;
        // 64 << 20 is 64 MiB. It is the most the server may have pushed before the client gave up,
        // and it leaves room for buffering between the two sides.
        EXPECT_LT(sent.load(), size_t(64) << 20) << prefix << ": read on past the cap";
    }
    ClearEndpointOverrides();
}
