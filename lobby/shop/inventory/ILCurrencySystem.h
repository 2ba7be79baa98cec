#pragma once

#include "core/pools/ILModuleSystem.h"

#include "generated/protocol/session.dm.fwd.h"

#include <cstdint>
#include <map>
#include <span>

namespace Quillmere::UI
{

/// Currency amounts by resource type. The server sends each changed type's new value, so amounts are
/// replaced, never added up here. Publishes nothing: whoever applies a reward announces it. Main thread
/// only.
class ILCurrencySystem : public Quillmere::Core::ILModuleSystem<ILCurrencySystem>
{
public:
    void ReciveCurrency(std::int32_t type, std::int64_t newCurValue);
    /// Stores `newCurValue`; `changeValue` is for display only.
    void ReciveCurrency(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource& resource);
    /// In list order, so the last entry of a type wins.
    void ReciveCurrency(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> resources);
    /// 0 for a type never received.
    std::int64_t GetResCount(std::int32_t type) const;

    void Destroy() override { _datadic.clear(); }

private:
    std::map<std::int32_t, std::int64_t> _datadic;
};

}  // namespace Quillmere::UI
