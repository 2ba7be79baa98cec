#pragma once

#include "core/time/TimeTool.h"

#include "net/frame/MessageCallBack.h"

#include "lobby/base/define/ILRequest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace Quillmere::UI
{

/// Requests of one feature still waiting for their answers, so a second press sends nothing the server
/// would refuse. A request silent for `kPendingMs` (a lost connection drops it without a word) may go
/// again. Main thread.
class ILRequestGuard
{
public:
    static constexpr std::int64_t kPendingMs = 10000;

    /// True, marking it pending, when the request may go now.
    bool Claim(std::int32_t requestId)
    {
        const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
        if (const auto it = pending_.find(requestId);
            it != pending_.end() && now >= it->second && now - it->second < kPendingMs)
        {
            return false;
        }
        pending_[requestId] = now;
        return true;
    }
    void Release(std::int32_t requestId) { pending_.erase(requestId); }
    void Clear() { pending_.clear(); }

    /// The answer handler that frees the request first.
    template <class Answer>
    std::function<void(const Answer&)> Freeing(std::int32_t requestId,
                                               std::function<void(const Answer&)> next)
    {
        return [this, requestId, next = std::move(next)](const Answer& answer)
        {
            Release(requestId);
            if (next)
            {
                next(answer);
            }
        };
    }
    Drakmoor2::Network::FailCallback FreeOnFail(std::int32_t requestId)
    {
        return [this, requestId](std::int32_t /*code*/, const Drakmoor2::Network::NetworkMessage& /*message*/)
        { Release(requestId); };
    }

    /// Sends a request whose answer is an `Answer` unless it is still pending (false then, nothing sent);
    /// its answer or failure frees it before `apply` and `callback` run.
    template <class Answer, class Apply, class Callback>
    bool Send(std::int32_t requestId, const Protocol::IMessage& request, Apply apply, Callback callback)
    {
        if (!Claim(requestId))
        {
            return false;
        }
        SendRequest<Answer>(requestId, request, Freeing<Answer>(requestId, std::move(apply)),
                            std::move(callback), FreeOnFail(requestId));
        return true;
    }

private:
    std::map<std::int32_t, std::int64_t> pending_;
};

}  // namespace Quillmere::UI
