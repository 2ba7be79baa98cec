#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/nav/GridGraph.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

using dm::engine::fixmath::FloatVector2;

/// Why a level file was refused: the file, the JSON pointer of the field and what is wrong there.
struct LevelError
{
    std::string file;
    std::string field;
    std::string message;

    /// "<file>: <field>: <message>" (the field left out when the fault has none).
    std::string ToString() const;
};

/// What a level file may hold at most; a file past one of them is refused as a whole.
struct LevelLimits
{
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;
    static constexpr std::size_t kMaxDepth = 32;
    static constexpr std::size_t kMaxNameLength = 128;
    static constexpr std::size_t kMaxStringLength = 1024;
    static constexpr std::size_t kMaxColliders = 2048;
    static constexpr std::size_t kMaxObjectsPerKind = 512;
    static constexpr std::size_t kMaxPolygonPoints = 8;
    static constexpr std::size_t kMaxPositions = 64;
    static constexpr std::size_t kMaxCurveKeys = 64;
    static constexpr std::size_t kMaxDebris = 32;
    static constexpr std::size_t kMaxGrassTiles = 4096;
    /// Nodes over every graph of one level (main and floors).
    static constexpr std::int64_t kMaxGraphNodes = std::int64_t{1} << 20;
    static constexpr std::size_t kMaxBakedBytes = std::size_t{6} << 20;
    /// Every coordinate and size lies within this.
    static constexpr float kMaxCoordinate = 10000.0f;
};

enum class ColliderShape : std::uint8_t
{
    Box,
    Circle,
    Polygon,
};

/// One 2D collider of the level on an object of its own.
struct LevelColliderDef
{
    std::string name;
    /// One of the battle's layer names (kStandardLayers: "Obstacle", "Wall", "Water", "Floor", ...).
    std::string layer = "Default";
    std::string tag = "Untagged";
    bool active = true;
    bool enabled = true;
    bool trigger = false;
    ColliderShape shape = ColliderShape::Box;
    /// The object's placement: position, rotation about the height axis (degrees), scale.
    FloatVector2 position{};
    float rotation = 0.0f;
    FloatVector2 scale{1.0f, 1.0f};
    /// The collider on the object: box size and offset, circle radius, polygon points.
    FloatVector2 size{1.0f, 1.0f};
    FloatVector2 offset{};
    float radius = 0.5f;
    std::vector<FloatVector2> points;
};

/// A grid graph as the file gives it; layers by name.
struct LevelGraphDef
{
    FloatVector2 origin{};
    int width = 0;
    int depth = 0;
    float nodeSize = 0.5f;
    bool cutCorners = false;
    float collisionDiameter = 1.0f;
    std::vector<std::string> obstacleLayers;
    std::vector<std::string> floorLayers;
};

struct LevelBoxDef
{
    FloatVector2 size{20.0f, 10.0f};
    FloatVector2 offset{};
};

/// The arena root: its placement, its box and scene-set flags.
struct LevelRootDef
{
    FloatVector2 position{};
    float rotation = 0.0f;
    FloatVector2 scale{1.0f, 1.0f};
    LevelBoxDef box;
    bool allowPlayersOutOfBounds = false;
    bool isFallingApart = false;
    float fallingApartDuration = 0.5f;
};

/// A curve over [0, 1] given by (time, value) keys, linear between them.
struct CurveDef
{
    std::vector<FloatVector2> keys;
};

/// The values the battle scene holds for the level manager and the layer settings.
struct LevelManagerDef
{
    std::vector<std::string> floorLayers;
    std::vector<std::string> extinguishingLayers;
    std::vector<std::string> spawnAvoidLayersClose;
    std::vector<std::string> spawnAvoidLayersFar;
    int numEnemies = 0;
    CurveDef shrinkCurve;
    /// The layer settings (obstacle, actor, water, floor masks).
    std::vector<std::string> obstacleLayer;
    std::vector<std::string> actorLayer;
    std::vector<std::string> waterLayer;
    std::vector<std::string> layerFloorLayers;
};

struct PathGraphDef
{
    /// The main graph's layout (scanned, or the layout the baked graph must match).
    std::optional<LevelGraphDef> main;
    /// A baked graph file's bytes; scanned when empty.
    std::vector<std::uint8_t> baked;
};

struct MovingObstacleDef
{
    LevelColliderDef collider;
    std::vector<FloatVector2> positions;
    bool isSpring = false;
    bool isRotatingObstacle = false;
    bool isRotatingClockwise = true;
    bool rollingPin = false;
    float rollingPinFactor = 1.0f;
    float moveDur = 0.5f;
    float springPauseDur = 0.25f;
    float rotatingDur = 4.0f;
    float springWindBackDur = 2.0f;
    float preMoveDur = 0.35f;
    std::vector<float> rotatingDurations;
    bool rescanInQuadrants = false;
    bool rescanPathsAfterMoving = true;
};

struct RotatingControllerDef
{
    std::string name;
    float rotDurationDeltaMagnitude = 2.0f;
    float speedChangeRate = 1.0f;
    std::vector<std::string> obstacles;
    std::vector<float> startingRotationDuration;
};

/// A stop of a moving floor: local position and turn angle.
struct FloorStop
{
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};

struct MovingFloorDef
{
    LevelColliderDef collider;
    std::vector<FloorStop> stops;
    bool useRotations = false;
    bool counterClockwise = false;
    int movementType = 0;
    float moveDurMin = 0.5f;
    float moveDurMax = 0.5f;
    float cellGridWidth = 0.0f;
    float cellGridHeight = 0.0f;
    /// The floor's own path graph in its starting frame, or none.
    std::optional<LevelGraphDef> graph;
};

struct TeleportalDef
{
    std::string name;
    FloatVector2 position{};
    /// Four implied decimals (20000 is 2.0).
    int radius = 20000;
    int tradius = 20000;
    int prepare = 10000;
    int cd = 10000;
    /// The partner portal's name; empty for none.
    std::string exit;
    bool isSafeForAIs = true;
    float thickness = 0.0f;
};

struct EnergyFurnaceDef
{
    std::string name;
    FloatVector2 position{};
    FloatVector2 scale{1.0f, 1.0f};
    int cd = 300000;
    float colliderRadius = 1.5f;
};

enum class InteractiveKind : std::uint8_t
{
    Expressive,
    Animated,
    Wobbly,
    Destructable,
};

struct DebrisDef
{
    std::string name;
    FloatVector2 position{};
};

struct Colour
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

struct InteractiveObstacleDef
{
    InteractiveKind kind = InteractiveKind::Destructable;
    LevelColliderDef collider;
    int disguiseType = 0;
    int obstacleMaterial = 0;
    int hitsLeft = 1;
    int particleEffect = 0;
    std::vector<DebrisDef> debris;
    /// The moving floor it stands on, by name; empty for none.
    std::string movingFloor;
    float animationCooldown = 0.0f;
    int pfxType = 0;
    /// Where a wobbly prop's burst plays, in the prop's frame, and its tint.
    FloatVector2 pfxPositionOffset{};
    Colour pfxColor{1.0f, 1.0f, 1.0f, 1.0f};
    float pfxForceThreshold = 45.0f;
    float drag = 2.5f;
    float springForce = 80.0f;
    float maxSpringDistance = 10.0f;
};

struct PlantDef
{
    LevelColliderDef collider;
    bool autumnLeaves = false;
    /// How far the plant is bent, 0 (upright) to 1; bots hide in the more bent ones.
    float tiltFactor = 0.0f;
};

/// The PvE and spawn elements, in the fixed order of the level's element table.
enum class MapElementType : std::uint8_t
{
    SpawnPlayerPoint,
    SpawnDiscPoint,
    SpawnPowerupPoint,
    SpawnExpPoint,
    Brush,
    BrushGroup,
    Door,
    MapEvent,
};
inline constexpr int kMapElementTypeCount = 8;
/// The file's key for each type, in table order.
std::string_view MapElementKey(MapElementType type);

struct MapElementDef
{
    MapElementType type = MapElementType::SpawnPlayerPoint;
    std::string name;
    bool active = true;
    FloatVector2 position{};
    float rotation = 0.0f;
    int teamType = 0;
    bool isAssignd = false;
    int assigndTableID = 0;
    int groupID = 0;
    int group = 0;
    int index = -1;
    int repeatLimit = 0;
    float repeattimer = 0.0f;
    std::string applyCondition;
    std::string visibleCondition;
    bool autoTrigger = true;
    int event_index = 0;
    int eventID = 0;
    std::string eventStr;
    /// Doors and events have a trigger zone of this radius (0 for none).
    float triggerRadius = 0.0f;
    /// The element (a brush group) whose object this one is made under, by its place in
    /// LevelFile::mapElements; -1 for the arena root. A brush group's own "brushes" are its children.
    int parent = -1;
};

struct GrassPatchDef
{
    std::string name;
    FloatVector2 position{};
    float meshScale = 0.5f;
    int randomSeed = 0;
    int xTileCount = 5;
    int yTileCount = 5;
    float xSpacing = 1.0f;
    float ySpacing = 1.0f;
    float yOffset = 0.5f;
    float vOffset = 0.5f;
    int xTextureTiles = 4;
    int yTextureTiles = 4;
    int clusterSize = 6;
    /// One per tile (x × yTileCount + y); empty means every tile.
    std::vector<bool> activePoints;
};

struct TriggerZoneDef
{
    LevelColliderDef collider;
    bool IsOnce = false;
    std::string callEvent;
    /// The payload published with the event; none when absent.
    std::optional<std::string> para;
};

struct EnvironmentDef
{
    float reflectionIntensity = 1.0f;
    int ambientMode = 3;
    Colour ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
    Colour ambientSkyColor{1.0f, 1.0f, 1.0f, 1.0f};
    Colour equatorColor{0.5f, 0.5f, 0.5f, 1.0f};
    Colour groundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool isFog = false;
    Colour fogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fogStartDistance = 1.0f;
    float fogEndDistance = 1.0f;
    Colour bakeGIColor{0.5f, 0.5f, 0.5f, 1.0f};
};

/// Everything one level file holds (docs/level-format.md).
struct LevelFile
{
    std::string name;
    LevelRootDef level;
    LevelManagerDef manager;
    PathGraphDef graph;
    std::vector<LevelColliderDef> colliders;
    std::vector<MovingObstacleDef> movingObstacles;
    std::vector<RotatingControllerDef> rotatingControllers;
    std::vector<MovingFloorDef> movingFloors;
    std::vector<TeleportalDef> teleportals;
    std::vector<EnergyFurnaceDef> energyFurnaces;
    std::vector<InteractiveObstacleDef> interactiveObstacles;
    std::vector<PlantDef> plants;
    /// In file order within each type; the level sorts them into its table.
    std::vector<MapElementDef> mapElements;
    std::vector<GrassPatchDef> grassPatches;
    std::vector<TriggerZoneDef> triggerZones;
    std::optional<EnvironmentDef> environment;
};

/// The layer names a level file may use: the battle's standard layers.
bool IsLevelLayerName(std::string_view name);

/// Reads a level file's text. Every field is checked (type, range, count, names that must match);
/// on the first fault nothing is returned and error names the file, the field and the fault.
std::optional<LevelFile> ReadLevelFile(std::string_view text, std::string_view fileName, LevelError& error);

/// Reads a level file from disk (at most LevelLimits::kMaxBytes).
std::optional<LevelFile> ReadLevelFileFromDisk(const std::string& path, LevelError& error);

}  // namespace GamePlay
