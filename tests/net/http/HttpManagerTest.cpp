/*
 * Runs the general HTTP layer against a loopback server and checks what is sent as well as what is
 * reported back. Most routes echo parts of the request, so the expected strings show the headers,
 * encoding and multipart fields as the server understood them. The failure tests use a stalling
 * route, an oversized body, a raw socket server and a closed port. Callbacks arrive while the test
 * pumps the host's queue, and Outcome counts them so that a second one is noticed. The last test
 * does without the fixture and so has no client.
 */
#include "net/http/HttpManager.h"

#include "tests/net/http/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

using dm::tests::HttpTestHost;
using dm::tests::LoopbackHttpServer;
using Ostrel::Net::HttpDefaultHeader;
using Ostrel::Net::HttpFormPart;
using Ostrel::Net::HttpManager;
using Ostrel::Net::HttpRequest;
using Ostrel::Net::HttpResponse;

namespace
{

/// Outcome of a success/fail pair: exactly one of the two is set once the request ends.
struct Outcome
{
    std::optional<std::string> success;
    std::optional<std::string> fail;
    // Counts successes and failures together, so one of each shows up as 2.
    int calls = 0;
    bool Done() const { return calls > 0; }
};

/// Answers every connection with bytes that are not HTTP, then hangs up.
class GarbageServer
{
public:
    GarbageServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port lets the system pick a free one. Binding and listening finish in the
        // constructor, so a client may connect before the thread reaches accept.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        // Reads the address back, as only the system knows which port it chose.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread(
            [this]
            {
                // Accepts once and then the thread ends, so each object serves a single
                // connection.
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client >= 0)
                {
                    static constexpr char kGarbage[] = "\x01\x02 not a status line\r\n\r\n\xff\xfe";
                    // One less than sizeof leaves out the literal's closing NUL. MSG_NOSIGNAL
                    // keeps a client that has already hung up from raising SIGPIPE, which would
                    // end the test program.
                    [[maybe_unused]] const auto sent =
                        ::send(client, kGarbage, sizeof kGarbage - 1, MSG_NOSIGNAL);
                    ::close(client);
                }
            });
    }
    // The shutdown wakes an accept that is still blocked because no client came; without it join
    // would not return. The descriptor is closed only after the join, so its number cannot be
    // reused while the thread still works with it.
    ~GarbageServer()
    {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class HttpManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& routes = server.Routes();
        // The length is given because the body has a NUL in the middle: 3 + 1 + 3 bytes. Without
        // it the string would end after bin.
        routes.Get("/file", [](const httplib::Request&, httplib::Response& res)
                   { res.set_content(std::string("bin\0ary", 7), "application/octet-stream"); });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Joins content type, accept, token and raw body with bars; a header that was not sent
        // leaves its place empty.
        routes.Post("/echo",
                    [](const httplib::Request& req, httplib::Response& res)
                    {
                        res.set_content(req.get_header_value("Content-Type") + "|" +
                                            req.get_header_value("Accept") + "|" +
                                            req.get_header_value("X-Token") + "|" + req.body,
                                        "text/plain");
                    });
        routes.Post(R"(/q/(.*))",
                    [](const httplib::Request& req, httplib::Response& res)
                    {
                        res.set_content(
                            std::string(req.matches[1]) + "|params=" + std::to_string(req.params.size()),
                            "text/plain");
                    });
        routes.Post("/upload",
                    [](const httplib::Request& req, httplib::Response& res)
                    {
                        if (!req.is_multipart_form_data())
                        {
                            res.status = 400;
                            return;
                        }
                        std::string seen;
                        // The parts are keyed by name and so come out sorted, whatever order they
                        // were sent in. A part without a file name shows empty brackets.
                        for (const auto& [name, part] : req.files)
                        {
                            seen += name + "[" + part.filename + "]=" + part.content + ";";
                        }
                        res.set_content(seen, "text/plain");
                    });
        routes.Post("/refuse", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        // Four times the 1024 bytes that the fixture's client accepts.
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res)
                   { res.set_content(std::string(4096, 'x'), "text/plain"); });
        // The server holds the answer back until it stops or ten seconds pass, far longer than the
        // 200 ms timeouts used below.
        routes.Get("/stall", [this](const httplib::Request&, httplib::Response& res) { server.Stall(res); });
        routes.Post("/stall", [this](const httplib::Request&, httplib::Response& res) { server.Stall(res); });
        server.Start();
    }

    // The callback keeps a reference, so the Outcome must live until the request has ended or been
    // abandoned.
    HttpManager::TextCallback Succeed(Outcome& o)
    {
        return [&o](const std::string& text)
        {
            o.success = text;
            ++o.calls;
        };
    }
    HttpManager::TextCallback Fail(Outcome& o)
    {
        return [&o](const std::string& text)
        {
            o.fail = text;
            ++o.calls;
        };
    }

    // The client goes first, so its kept-alive connections close before the server stops.
    LoopbackHttpServer server;
    HttpTestHost host{Ostrel::Net::HttpClientDef{.maxBodyBytes = 1024}};
};

TEST_F(HttpManagerTest, DownloadGivesTheBodyBytesOrTheStatus)
{
    Outcome got;
    Outcome missing;
    HttpManager::Download(
        server.Url("/file"),
        [&](const std::vector<std::uint8_t>& bytes)
        {
            got.success = std::string(bytes.begin(), bytes.end());
            ++got.calls;
        },
        Fail(got));
    // The success callback raises only the counter, so a fail text together with a count of 1
    // shows that it did not run.
    HttpManager::Download(
        server.Url("/missing"), [&](const std::vector<std::uint8_t>&) { ++missing.calls; }, Fail(missing));
    ASSERT_TRUE(host.PumpUntil([&] { return got.Done() && missing.Done(); }));
    EXPECT_EQ(got.success, std::string("bin\0ary", 7));
    EXPECT_EQ(missing.fail, "ResponseError:404");
    EXPECT_EQ(missing.calls, 1);
}

TEST_F(HttpManagerTest, HttpPostSendsTheJsonBodyWithTheHeaderRecord)
{
    Outcome o;
    HttpDefaultHeader header;
    HttpManager::HttpPost(server.Url("/echo"), header, {{"X-Token", "t1"}}, R"({"a":1,"b":"c"})", Succeed(o),
                          Fail(o));
    ASSERT_TRUE(host.PumpUntil([&] { return o.Done(); }));
    EXPECT_EQ(o.success, R"(application/json|application/json|t1|{"a":1,"b":"c"})");
}

TEST_F(HttpManagerTest, HttpPostFailsWithTheStatusDescription)
{
    Outcome o;
    HttpManager::HttpPost(server.Url("/refuse"), HttpDefaultHeader{}, {}, "{}", Succeed(o), Fail(o));
    ASSERT_TRUE(host.PumpUntil([&] { return o.Done(); }));
    // HttpPost gives the phrase for the status 503, where Download gives ResponseError and the
    // number.
    EXPECT_EQ(o.fail, "Service Unavailable");
    EXPECT_EQ(o.calls, 1);
}

TEST_F(HttpManagerTest, PostDataStaysOneEncodedPathComponent)
{
    Outcome o;
    HttpResponse<std::string> response{Succeed(o), Fail(o), nullptr};
    // Sent raw, the question mark would start a query and the # would cut off the rest.
    HttpManager::Post(server.Url("/q/"), response, "../admin?drop=1&x=y#f");
    ASSERT_TRUE(host.PumpUntil([&] { return o.Done(); }));
    // The server decodes the path: the whole text arrives in it and adds no query of its own.
    EXPECT_EQ(o.success, "../admin?drop=1&x=y#f|params=0");
}

TEST_F(HttpManagerTest, FormPostEncodesTheFields)
{
    std::optional<HttpRequest> done;
    HttpManager::Post(server.Url("/echo"), {{"name", "a b&c"}, {"n", "1"}},
                      [&](const HttpRequest& r) { done = r; });
    ASSERT_TRUE(host.PumpUntil([&] { return done.has_value(); }));
    EXPECT_EQ(done->responseCode, 200);
    // The fields come out in key order, n before name, though they were given the other way round.
    // The space becomes %20 and the & inside the value %26, so it cannot be taken for a separator.
    // The empty place between the bars is the X-Token that was not sent.
    EXPECT_EQ(done->body, "application/x-www-form-urlencoded|*/*||n=1&name=a%20b%26c");
}

TEST_F(HttpManagerTest, UploadIsParsedByTheServerIntoTheFileAndExactFields)
{
    Outcome o;
    // The text imitates line breaks and a boundary and contains a NUL, so the length must be
    // explicit. The 30 bytes are 29 characters and the literal's closing NUL; a change to the text
    // needs a new count, and one too large would read past the literal.
    const std::string file = std::string("line1\r\n--not a boundary\r\n\0end", 30);
    HttpManager::HttpUpload(server.Url("/upload"), HttpDefaultHeader{}, {},
                            {{"kind", "log"}, {"note", "two words"}}, "report.txt", file, Succeed(o),
                            Fail(o));
    ASSERT_TRUE(host.PumpUntil([&] { return o.Done(); }));
    EXPECT_EQ(o.success, "file[report.txt]=" + file + ";kind[]=log;note[]=two words;");
}

TEST_F(HttpManagerTest, MultipartFormPostIsParsedByTheServer)
{
    std::optional<HttpRequest> done;
    // The parts differ in their last two values: without a file name the server sees a plain
    // field, a[], and with one it sees doc[x.png].
    const std::vector<HttpFormPart> form = {{"a", "1", "", ""}, {"doc", "PNGDATA", "x.png", "image/png"}};
    HttpManager::Post(
        server.Url("/upload"), [&](const HttpRequest& r) { done = r; }, form);
    ASSERT_TRUE(host.PumpUntil([&] { return done.has_value(); }));
    EXPECT_EQ(done->body, "a[]=1;doc[x.png]=PNGDATA;");
}

TEST_F(HttpManagerTest, RequestsThatCannotCompleteFailOnce)
{
    struct Case
    {
        const char* what;
        std::string url;
        HttpManager::Headers headers;
        std::int32_t timeoutMs;
        const char* expected;  // part of the failure text
    };
    GarbageServer garbage;
    // Each case breaks a request at a different point, from a URL or header refused before sending
    // to an answer that is cut off for its size. A line break inside a value would end the header
    // line and begin another. The expected texts are fragments, to be found anywhere in the
    // failure.
    const Case cases[] = {
        {"a server that answers garbage", garbage.Url(), {}, 5000, "HTTP/0.9"},
        {"a server that never answers", server.Url("/stall"), {}, 200, "Timeout"},
        {"an answer past the size cap", server.Url("/big"), {}, 5000, "longer than 1024 bytes"},
        {"a header with a line break",
         server.Url("/echo"),
         {{"X-Token", "a\r\nX-Evil: 1"}},
         5000,
         "invalid header"},
        {"nobody listening", "http://127.0.0.1:1/", {}, 5000, "Couldn't connect"},
        {"a scheme other than http", "file:///etc/passwd", {}, 5000, "not supported"},
    };
    for (const Case& c : cases)
    {
        Outcome o;
        HttpDefaultHeader header;
        // The /big route is registered for GET only; a POST would fail with a status before the
        // size cap came into play.
        header.Method = c.url.find("/big") != std::string::npos ? "GET" : "POST";
        header.Timeout = c.timeoutMs;
        HttpManager::HttpPost(c.url, header, c.headers, "{}", Succeed(o), Fail(o));
        ASSERT_TRUE(host.PumpUntil([&] { return o.Done(); })) << c.what;
        EXPECT_FALSE(o.success.has_value()) << c.what;
        ASSERT_TRUE(o.fail.has_value()) << c.what;
        EXPECT_NE(o.fail->find(c.expected), std::string::npos) << c.what << ": " << *o.fail;
        // A second callback might still be queued, so drain once more before counting.
        host.queue.Drain();
        EXPECT_EQ(o.calls, 1) << c.what;
    }
}

TEST_F(HttpManagerTest, UploadWithoutAnAnswerReportsTheUploadException)
{
    Outcome o;
    HttpDefaultHeader header;
    header.Timeout = 200;
    HttpManager::HttpUpload(server.Url("/stall"), header, "a.bin", "x", Succeed(o), Fail(o));
    ASSERT_TRUE(host.PumpUntil([&] { return o.Done(); }));
    // HttpUpload reports this fixed text for a timeout, where HttpPost passes on a text containing
    // Timeout.
    EXPECT_EQ(o.fail, "HttpUpload Exception!");
}

TEST_F(HttpManagerTest, AnAbandonedRequestNeverCallsBack)
{
    int calls = 0;
    auto task = HttpManager::Post(
        server.Url("/stall"), [&](const HttpRequest&) { ++calls; }, "");
    // The server is still holding this request, so it can finish early only by being given up.
    task.Abandon();
    bool later = false;
    // A later request that does complete gives the abandoned one time to call back wrongly, and
    // shows that the client still works.
    HttpManager::Post(
        server.Url("/echo"), [&](const HttpRequest&) { later = true; }, "");
    ASSERT_TRUE(host.PumpUntil([&] { return later; }));
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(calls, 0);
}

// Uses no fixture, so no host has set a client, and each earlier host clears its own when
// destroyed.
TEST(HttpManagerWithoutClient, FailsWhenStarted)
{
    std::optional<HttpRequest> done;
    auto task = HttpManager::Post(
        "http://127.0.0.1:1/", [&](const HttpRequest& r) { done = r; }, "x");
    // Nothing is pumped here: the failure must be delivered before Post returns.
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->IsNetworkError());
    EXPECT_TRUE(task.IsDone());
}

}  // namespace
