#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The guide's report to the server.
class ILGuideMsg : public ILRequests
{
public:
    /// 399 with the step finished or skipped; the reply (400) updates the engine's progress, then
    /// `success` runs. No fail callback: a failed report changes nothing here.
    static void SendNoviceGuideRequest(std::int32_t guideId, Done success);
};

}  // namespace Quillmere::UI
