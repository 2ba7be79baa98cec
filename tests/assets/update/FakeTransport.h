#pragma once

#include "assets/update/DownloadTransport.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{

/// A transport that answers from files held in memory, one step per Pump, so downloads run frame by
/// frame with no network. Per address it can answer with an error status, ignore ranges, stop halfway
/// or never answer.
class FakeTransport final : public Resvault::DownloadTransport
{
public:
    struct Behaviour
    {
        long status = 0;  ///< 0: 200 or 206 as the range asks
        bool ignoreRange = false;
        bool cutHalfway = false;  ///< half the body, then a transfer error
        bool silent = false;      ///< never answers
        /// A 206 answer that says it starts this many bytes after the byte asked for (its body too),
        /// for the next `shiftedAnswers` answers.
        std::int64_t rangeShift = 0;
        int shiftedAnswers = 0;
    };

    std::map<std::string, std::string> files;  ///< address (without query) -> body
    std::map<std::string, Behaviour> behaviour;
    std::vector<Resvault::TransferRequest> sent;

    std::unique_ptr<Resvault::Transfer> Send(const Resvault::TransferRequest& request,
                                             Resvault::TransferSink& sink) override
    {
        sent.push_back(request);
        auto live = std::make_shared<bool>(true);
        const std::string url = request.url.substr(0, request.url.find('?'));
        Behaviour b = behaviour.contains(url) ? behaviour.at(url) : Behaviour{};
        if (b.shiftedAnswers > 0)
        {
            --behaviour[url].shiftedAnswers;
        }
        else
        {
            b.rangeShift = 0;
        }
        if (!b.silent)
        {
            steps_.push_back(
                [live, &sink, request, url, b, this]
                {
                    if (!*live)
                    {
                        return;
                    }
                    const auto it = files.find(url);
                    if (it == files.end() || b.status >= 400)
                    {
                        sink.OnResponse(it == files.end() ? 404 : b.status, -1);
                        sink.OnComplete({it == files.end() ? 404 : b.status, "", true});
                        return;
                    }
                    const bool ranged = request.rangeStart >= 0 && !b.ignoreRange;
                    const std::size_t from =
                        ranged ? static_cast<std::size_t>(request.rangeStart + b.rangeShift) : 0;
                    sink.OnResponse(ranged ? 206 : 200, ranged ? request.rangeStart + b.rangeShift : -1);
                    std::string body = it->second.substr(std::min(from, it->second.size()));
                    if (b.cutHalfway)
                    {
                        body.resize(body.size() / 2);
                    }
                    sink.OnData(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
                    if (!*live)
                    {
                        return;
                    }
                    sink.OnComplete({ranged ? 206L : 200L,
                                     b.cutHalfway ? "transfer closed with outstanding read data" : "",
                                     !b.cutHalfway});
                });
        }
        return std::make_unique<Handle>(live);
    }

    /// Delivers every answer asked for so far.
    void Pump()
    {
        auto steps = std::move(steps_);
        steps_.clear();
        for (auto& step : steps)
        {
            step();
        }
    }

private:
    class Handle final : public Resvault::Transfer
    {
    public:
        explicit Handle(std::shared_ptr<bool> live) : live_(std::move(live)) {}
        ~Handle() override { Abort(); }
        void Abort() override { *live_ = false; }

    private:
        std::shared_ptr<bool> live_;
    };
    std::deque<std::function<void()>> steps_;
};

}  // namespace dm::tests
