/*
 * Keeps the latest balance for each resource type in one map. The message and list overloads both
 * end in the two-argument ReciveCurrency, which alone stores values, and GetResCount reads them
 * back.
 */
#include "lobby/shop/inventory/ILCurrencySystem.h"

#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

void ILCurrencySystem::ReciveCurrency(std::int32_t type, std::int64_t newCurValue)
{
    _datadic[type] = newCurValue;
}

void ILCurrencySystem::ReciveCurrency(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource& resource)
{
    ReciveCurrency(resource.Type(), resource.NewCurValue());
}

void ILCurrencySystem::ReciveCurrency(
    std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> resources)
{
    for (const auto& resource : resources)
    {
        ReciveCurrency(resource);
    }
}

std::int64_t ILCurrencySystem::GetResCount(std::int32_t type) const
{
    // Looks up without inserting, so asking about an unknown type leaves the map unchanged.
    const auto it = _datadic.find(type);
    return it == _datadic.end() ? 0 : it->second;
}

}  // namespace Quillmere::UI
