/*
 * Checks how libcurl is bound at run time and what becomes of jobs when it could not be. The
 * binding tests try names that must fail, then call a few functions through the table that Get
 * returns. The worker test passes a null library with a reason and expects that reason to reach
 * the jobs. No transfer is made, so no server is needed.
 */
#include "net/http/CurlLibrary.h"
#include "net/http/CurlWorker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Net
{
namespace
{

TEST(CurlLibrary, AMissingLibraryOrFunctionIsNamedAndLeavesTheTargetUnbound)
{
    struct Case
    {
        const char* library;
        const char* named;
    };
    // The C library loads but is no libcurl: the first function looked up is missing.
    for (const Case& c :
         {Case{"libdm-no-such-curl.so.4", "libdm-no-such-curl.so.4"}, Case{"libc.so.6", "curl_easy_cleanup"}})
    {
        // A fresh table for each case, so the null checks below speak for this Bind alone.
        CurlLibrary out;
        std::string error;
        EXPECT_FALSE(CurlLibrary::Bind(c.library, out, error)) << c.library;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(out.curl_easy_cleanup, nullptr);
        // A second pointer is checked as well, since a failed Bind must not leave a table that is
        // partly filled.
        EXPECT_EQ(out.curl_slist_free_all, nullptr);
    }
}

TEST(CurlLibrary, TheProcesssLibraryIsBoundOnceAndWorks)
{
    std::string error;
    const CurlLibrary* curl = CurlLibrary::Get(error);
    ASSERT_NE(curl, nullptr) << error;
    // The same address shows that the second call reuses the first binding.
    EXPECT_EQ(CurlLibrary::Get(error), curl);
    CURL* easy = curl->curl_easy_init();
    ASSERT_NE(easy, nullptr);
    // Setting the URL only stores it in the handle; nothing connects to port 1.
    EXPECT_EQ(curl->curl_easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1:1/"), CURLE_OK);
    curl_slist* list = curl->curl_slist_append(nullptr, "X-Test: 1");
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->data, "X-Test: 1");
    // The list belongs to the caller and is freed through the same bound library that allocated
    // it.
    curl->curl_slist_free_all(list);
    curl->curl_easy_cleanup(easy);
}

// Writes down each callback in order. Abandoned answers false, so a job is never passed over as
// unwanted.
struct RecordingJob final : CurlWorker::Job
{
    std::vector<std::string> calls;
    void* Begin() override
    {
        calls.emplace_back("begin");
        return nullptr;
    }
    void End(int) override { calls.emplace_back("end"); }
    bool Abandoned() const override { return false; }
    void Unavailable(const std::string& why) override { calls.push_back("unavailable: " + why); }
};

TEST(CurlWorker, WithoutTheLibraryEveryJobIsToldWhyAtOnceAndNoneBegins)
{
    CurlWorker worker(nullptr, "cannot load libcurl.so.4: not installed");
    EXPECT_EQ(worker.Curl(), nullptr);
    auto first = std::make_shared<RecordingJob>();
    auto second = std::make_shared<RecordingJob>();
    worker.Add(first);
    worker.Add(second);
    worker.WakerOf()->Wake();  // nothing to wake, and no fault
    for (const auto& job : {first, second})
    {
        // Compared without any waiting, so Unavailable must have run before Add returned. Matching
        // the whole list also rules out a begin, an end or a repeated notice.
        EXPECT_EQ(job->calls,
                  std::vector<std::string>{"unavailable: cannot load libcurl.so.4: not installed"});
    }
}

}  // namespace
}  // namespace Ostrel::Net
