#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class CollectableCollsiion;

/// The dressing of a pickup's loaded model (presentation only).
class CollectableModel
{
public:
    virtual ~CollectableModel() = default;
    /// Local scale 1, no turn, at the pickup.
    virtual void Setup(CollectableCollsiion& collectable);
    virtual void Dispose() {}

    std::string resource;
    float localScale = 1.0f;
};

class CollectableExpModel : public CollectableModel
{
};

class CollectableItemExpModel : public CollectableModel
{
};

/// An orb of one of several colours, picked at set-up.
class CollectabledColoursExpModel : public CollectableExpModel
{
public:
    std::vector<std::uint32_t> colors;
    /// The colour picked, none (-1) without colours.
    int chosen = -1;
    void Setup(CollectableCollsiion& collectable) override;
};

/// An orb shown as one of several sweets, picked at set-up.
class CollectabledSweetExpModel : public CollectableExpModel
{
public:
    int prafabs = 0;
    /// The variant shown, none (-1) without variants.
    int active = -1;
    void Setup(CollectableCollsiion& collectable) override;
};

/// An item pickup: gold for a currency, else the item's icon with a glow by its tier.
class CollectableItemModel : public CollectableModel
{
public:
    bool goldShown = false;
    bool itemShown = false;
    std::string item_icon;
    /// The glow's effect name; empty for none.
    std::string item_effect;

    void SetItem(std::int32_t id, std::int32_t count);
    void LoadItemEffect(int tier);
    void RecycleEffect() { item_effect.clear(); }
    void Dispose() override { RecycleEffect(); }

    /// The glow of an item tier: blue, purple, orange, red for 1 to 4, none otherwise.
    static std::string_view EffectName(int tier);
};

}  // namespace GamePlay
