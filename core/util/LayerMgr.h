#pragma once

#include "core/pools/SingletonMono.h"

#include <cstdint>

namespace Quillmere::Core
{

/// The scene's composite layer masks (obstacles, actors, floors, triggers, water), set on its scene
/// object. Without one in the scene the first read makes an empty one, whose masks match nothing.
class LayerMgr : public SingletonMono<LayerMgr>
{
public:
    static std::int32_t obstacleLayer() { return instance()->_obstacleLayer; }
    static std::int32_t actorLayer() { return instance()->_actorLayer; }
    static std::int32_t floorLayers() { return instance()->_floorLayers; }
    static std::int32_t triggerLayers() { return instance()->_triggerLayers; }
    static std::int32_t waterLayer() { return instance()->_waterLayers; }

    std::int32_t _obstacleLayer = 0;
    std::int32_t _actorLayer = 0;
    std::int32_t _floorLayers = 0;
    std::int32_t _triggerLayers = 0;
    std::int32_t _waterLayers = 0;
};

}  // namespace Quillmere::Core
