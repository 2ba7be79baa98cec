#pragma once

#include <functional>

namespace Quillmere::UI
{

/// The hero-trial offer request.
class ILHeroGiftMsg
{
public:
    ILHeroGiftMsg() = delete;

    /// 479 without fail callback: on an offer list the offers are replaced, then `succedCallback` runs.
    static void SendGetHeroGiftRequest(std::function<void()> succedCallback = {});
};

}  // namespace Quillmere::UI
