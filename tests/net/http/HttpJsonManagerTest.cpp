/*
 * Exercises the JSON layer over HTTP against a loopback server whose answer depends on a word in
 * the path. A successful envelope has code 1 and its data is converted to the caller's type; other
 * outcomes arrive as a ResponseError text with a number. Requests complete only while the host's
 * queue is pumped, so each test issues its calls and then waits for a callback to fill an
 * optional. Starting a prepared request later and downloading a file with a caller's tag are
 * covered too.
 */
#include "net/http/HttpJsonManager.h"

#include "tests/net/http/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <optional>

using dm::tests::HttpTestHost;
using dm::tests::LoopbackHttpServer;
using Ostrel::Net::HttpJsonManager;

namespace
{

struct Reward
{
    std::string item;
    int count = 0;
};

// nlohmann::json finds this function by argument-dependent lookup, so it must stay in the
// namespace of Reward. A missing key gives the default, while calling value on something other
// than an object, such as the [] of the wrongtype answer, throws.
void from_json(const nlohmann::json& json, Reward& reward)
{
    reward.item = json.value("item", "");
    reward.count = json.value("count", 0);
}

class HttpJsonManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capture takes word characters only and the rest of the pattern accepts whatever
        // follows, so the ?id=1 that the test appends does not change the kind: ok?id=1 still
        // gives ok.
        server.Routes().Post(R"(/api/(\w+).*)",
                             [](const httplib::Request& req, httplib::Response& res)
                             {
                                 const std::string kind = req.matches[1];
                                 if (kind == "ok")
                                 {
                                     res.set_content(R"({"code":1,"data":{"item":"gem","count":3}})",
                                                     "application/json");
                                 }
                                 else if (kind == "refused")
                                 {
                                     res.set_content(R"({"code":7})", "application/json");
                                 }
                                 else if (kind == "broken")
                                 {
                                     res.status = 500;
                                 }
                                 else if (kind == "garbage")
                                 {
                                     // Holds something that looks like a successful code, but the
                                     // text as a whole is not JSON.
                                     res.set_content("<html>{\"code\":1", "text/html");
                                 }
                                 else if (kind == "wrongtype")
                                 {
                                     res.set_content(R"({"code":"1","data":[]})", "application/json");
                                 }
                             });
        server.Routes().Get("/cfg.txt", [](const httplib::Request&, httplib::Response& res)
                            { res.set_content("a=1\n", "text/plain"); });
        server.Start();
    }

    // Members are destroyed in reverse order, so the client in host goes away before the server it
    // talks to.
    LoopbackHttpServer server;
    HttpTestHost host;
};

TEST_F(HttpJsonManagerTest, EnvelopeOutcomes)
{
    struct Case
    {
        std::string url;
        std::optional<int> count;  // success: the data's count
        std::optional<std::string> failure;
    };
    // The number has three sources: the envelope's own code (7), the HTTP status (500), or 149
    // when there is no usable envelope. 149 covers text that does not parse, fields of the wrong
    // type and a connection that is refused.
    const Case cases[] = {
        {server.Url("/api/ok"), 3, std::nullopt},
        {server.Url("/api/refused"), std::nullopt, "ResponseError:7"},
        {server.Url("/api/broken"), std::nullopt, "ResponseError:500"},
        {server.Url("/api/garbage"), std::nullopt, "ResponseError:149"},
        {server.Url("/api/wrongtype"), std::nullopt, "ResponseError:149"},
        {"http://127.0.0.1:1/api/ok", std::nullopt, "ResponseError:149"},
    };
    for (const Case& c : cases)
    {
        std::optional<Reward> got;
        std::optional<std::string> failed;
        // The callbacks write to locals of this pass, so the loop waits for one of them before
        // going on.
        HttpJsonManager::Post<Reward>(
            c.url, [&](const Reward& r) { got = r; }, [&](const std::string& t) { failed = t; }, "?id=1");
        ASSERT_TRUE(host.PumpUntil([&] { return got.has_value() || failed.has_value(); })) << c.url;
        if (c.count)
        {
            ASSERT_TRUE(got.has_value()) << c.url << " " << failed.value_or("");
            EXPECT_EQ(got->item, "gem");
            EXPECT_EQ(got->count, *c.count);
        }
        else
        {
            EXPECT_FALSE(got.has_value()) << c.url;
            // Both sides are optionals, so a failure that never came would not compare equal to
            // the expected text.
            EXPECT_EQ(failed, c.failure) << c.url;
        }
    }
}

TEST_F(HttpJsonManagerTest, PreparedPostWaitsForItsStart)
{
    std::optional<Reward> got;
    auto task = HttpJsonManager::PreparePost<Reward>(
        server.Url("/api/ok"), [&](const Reward& r) { got = r; }, nullptr, "");
    // Gives a request that had wrongly started a chance to run before IsStarted is checked.
    host.queue.Drain();
    EXPECT_FALSE(task.IsStarted());
    task.Start();
    ASSERT_TRUE(host.PumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->count, 3);
}

TEST_F(HttpJsonManagerTest, DownLoadFileHandsBackTheExtraText)
{
    std::optional<std::pair<std::string, std::string>> got;
    std::optional<std::string> failed;
    HttpJsonManager::DownLoadFile(
        server.Url("/cfg.txt"), "tag1",
        [&](const std::string& b, const std::string& e) {
            got = {b, e};
        },
        [&](const std::string& e) { failed = e; });
    // No route serves this path, so the server answers 404. The failure callback is handed the
    // extra text, tag2, and not a description of the error.
    HttpJsonManager::DownLoadFile(
        server.Url("/nothing.txt"), "tag2", [&](const std::string&, const std::string&) {},
        [&](const std::string& e) { failed = e; });
    // Waits for both, as the two downloads may finish in either order. If the first one failed,
    // got would stay empty and the wait would time out.
    ASSERT_TRUE(host.PumpUntil([&] { return got.has_value() && failed.has_value(); }));
    EXPECT_EQ(got->first, "a=1\n");
    EXPECT_EQ(got->second, "tag1");
    EXPECT_EQ(failed, "tag2");
}

}  // namespace
