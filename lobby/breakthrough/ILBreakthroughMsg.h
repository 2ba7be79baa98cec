#pragma once

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The campaign's traffic with the game server: the progress request of the log-in chain, the level
/// reward and the progress push. Every answer's checkpoint record goes to the progress model. Main thread.
class ILBreakthroughMsg
{
public:
    using Callback = std::function<void()>;

    /// Registers the progress push (422) and puts the progress request into the log-in chain; Destroy
    /// takes both back.
    static void Init();
    static void Destroy();

    static void RequestCheckPoint(Callback succedCallback = {});
    /// A second press while one is pending sends nothing: the server would refuse it anyway.
    static void RequestReceiveLevelAward(std::int32_t levelId, std::int32_t type,
                                         Callback succedCallback = {});
    static bool IsLevelAwardPending(std::int32_t levelId, std::int32_t type);
};

}  // namespace Quillmere::UI
