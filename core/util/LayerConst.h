#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

/// The layer names the code uses, their numbers (looked up once, at first use, in the engine's layer
/// table) and one single-layer mask per name. A name missing from the table has number -1, whose mask
/// is bit 31 (the shift is taken AND 31). Main thread only.
class LayerConst
{
public:
    using LayerTable = std::function<std::int32_t(std::string_view name)>;

    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view OutLinePlay = "OutLinePlay";
    static constexpr std::string_view Actor = "Actor";
    static constexpr std::string_view ActorInsides = "ActorInsides";
    static constexpr std::string_view ActorCollider = "ActorCollider";
    static constexpr std::string_view Projectile = "Projectile";
    static constexpr std::string_view Collectables = "Collectables";
    static constexpr std::string_view Wall = "Wall";
    static constexpr std::string_view Particle3D = "Particle3D";
    static constexpr std::string_view Obstacle = "Obstacle";
    static constexpr std::string_view Teleportal = "Teleportal";
    static constexpr std::string_view Hazard = "Hazard";
    static constexpr std::string_view Floor = "Floor";
    static constexpr std::string_view MovingFloor = "MovingFloor";
    static constexpr std::string_view Water = "Water";
    static constexpr std::string_view WetFloor = "WetFloor";
    static constexpr std::string_view Plant = "Plant";

    struct Numbers
    {
        std::int32_t layer_Default = -1;
        std::int32_t layer_UI = -1;
        std::int32_t layer_OutLinePlay = -1;
        std::int32_t layer_Actor = -1;
        std::int32_t layer_ActorInsides = -1;
        std::int32_t layer_ActorCollider = -1;
        std::int32_t layer_Projectile = -1;
        std::int32_t layer_Collectables = -1;
        std::int32_t layer_Floor = -1;
        std::int32_t layer_MovingFloor = -1;
        std::int32_t layer_Obstacle = -1;
        std::int32_t layer_Teleportal = -1;
        std::int32_t layer_Water = -1;
        std::int32_t layer_WetFloor = -1;
        std::int32_t layer_Plant = -1;
        std::int32_t layer_Hazard = -1;
        std::int32_t layer_Wall = -1;
        std::int32_t layer_Particle3D = -1;
    };

    LayerConst() = delete;

    /// Installs the engine's layer table (name to number, -1 when missing); the numbers are looked up
    /// again at the next use. Without a table every name is missing.
    static void SetLayerTable(LayerTable table);

    /// The numbers, looked up on the first call after the table was set.
    static const Numbers& Layers();

    static std::int32_t MaskOf(std::int32_t layer) { return static_cast<std::int32_t>(1u << (layer & 31)); }

    static std::int32_t layerMask_Default() { return MaskOf(Layers().layer_Default); }
    static std::int32_t layerMask_UI() { return MaskOf(Layers().layer_UI); }
    static std::int32_t layerMask_OutLinePlay() { return MaskOf(Layers().layer_OutLinePlay); }
    static std::int32_t layerMask_Actor() { return MaskOf(Layers().layer_Actor); }
    static std::int32_t layerMask_ActorInsides() { return MaskOf(Layers().layer_ActorInsides); }
    static std::int32_t layerMask_ActorCollider() { return MaskOf(Layers().layer_ActorCollider); }
    static std::int32_t layerMask_Projectile() { return MaskOf(Layers().layer_Projectile); }
    static std::int32_t layerMask_Collectables() { return MaskOf(Layers().layer_Collectables); }
    static std::int32_t layerMask_Wall() { return MaskOf(Layers().layer_Wall); }
    static std::int32_t layerMask_Particle3D() { return MaskOf(Layers().layer_Particle3D); }
    static std::int32_t layerMask_Obstacle() { return MaskOf(Layers().layer_Obstacle); }
    static std::int32_t layerMask_Teleportal() { return MaskOf(Layers().layer_Teleportal); }
    static std::int32_t layerMask_Hazard() { return MaskOf(Layers().layer_Hazard); }
    static std::int32_t layerMask_Floor() { return MaskOf(Layers().layer_Floor); }
    static std::int32_t layerMask_MovingFloor() { return MaskOf(Layers().layer_MovingFloor); }
    static std::int32_t layerMask_Water() { return MaskOf(Layers().layer_Water); }
    static std::int32_t layerMask_WetFloor() { return MaskOf(Layers().layer_WetFloor); }
    static std::int32_t layerMask_Plant() { return MaskOf(Layers().layer_Plant); }
};
