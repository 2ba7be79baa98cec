#pragma once

#include <string>

namespace bot_test
{

/// A 20 × 10 arena: floor from x = −10 to 8, a walkable strip of hazard beyond it (in the graph but not
/// a floor for the hazard test), and a wall at x = 0 from y = −3 up to the north edge, so the way
/// across goes round its south end.
inline std::string LaneLevel(const std::string& extra = {})
{
    return R"({"format": "drakmoor-level", "version": 1, "name": "Lane",
      "level": {"box": {"size": [20, 10]}},
      "manager": {"floorLayers": ["Floor"], "extinguishingLayers": ["Water"],
                  "obstacleLayer": ["Obstacle", "Wall"], "actorLayer": ["Actor"], "waterLayer": ["Water"],
                  "layerFloorLayers": ["Floor"]},
      "graph": {"main": {"origin": [-12, -7], "width": 48, "depth": 28, "nodeSize": 0.5,
                         "obstacleLayers": ["Obstacle", "Wall", "Water"], "floorLayers": ["Floor", "Hazard"],
                         "collisionDiameter": 1}},
      "colliders": [
        {"name": "Floor", "layer": "Floor", "position": [-1, 0], "size": [18, 10]},
        {"name": "Scorched", "layer": "Hazard", "position": [9, 0], "size": [2, 10]},
        {"name": "Wall", "layer": "Wall", "tag": "Wall", "position": [0, 1], "size": [1, 8]}
      ],
      "mapElements": {"SpawnPlayerPoint": [{"position": [-8, 4]}, {"position": [-8, -4]},
                                           {"position": [6, 4]}, {"position": [6, -4]}]})" +
           extra + "}";
}

/// A bare 20 × 10 floor with four spawn points and a bush in the south-west corner.
inline std::string FieldLevel()
{
    return R"({"format": "drakmoor-level", "version": 1, "name": "Field",
      "level": {"box": {"size": [20, 10]}},
      "manager": {"floorLayers": ["Floor"], "extinguishingLayers": ["Water"],
                  "obstacleLayer": ["Obstacle", "Wall"], "actorLayer": ["Actor"], "waterLayer": ["Water"],
                  "layerFloorLayers": ["Floor"]},
      "graph": {"main": {"origin": [-12, -7], "width": 48, "depth": 28, "nodeSize": 0.5,
                         "obstacleLayers": ["Obstacle", "Wall", "Water"], "floorLayers": ["Floor"],
                         "collisionDiameter": 1}},
      "colliders": [{"name": "Floor", "layer": "Floor", "position": [0, 0], "size": [20, 10]}],
      "plants": [{"collider": {"name": "Bush", "shape": "circle", "radius": 0.8, "position": [-7, -3],
                               "trigger": true}}],
      "mapElements": {"SpawnPlayerPoint": [{"position": [-8, 4]}, {"position": [-8, -4]},
                                           {"position": [6, 4]}, {"position": [6, -4]}]}})";
}

}  // namespace bot_test
