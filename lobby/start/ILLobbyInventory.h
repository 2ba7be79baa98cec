#pragma once

#include "lobby/shop/ui/ILShopWindows.h"

namespace Quillmere::UI
{

/// The inventory's neighbours the lobby installs: the shops' reward windows, and parts and treasures
/// from their systems. Main thread only.
class ILLobbyInventory final : public ILShopWindows
{
public:
    /// Binds the one lobby instance.
    static void Install();

    void AddPart(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo& part) override;
    bool IsTreasureOwned(std::int32_t modelId) const override;
    std::int32_t TreasureInitialStar(std::int32_t modelId) const override;
    void RaiseTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure) override;
    void AddTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure) override;
};

}  // namespace Quillmere::UI
