#pragma once

#include "engine/scene/Component.h"

#include "battle/level/LevelFile.h"

#include <string>
#include <vector>

// The spawn points and PvE elements an arena carries; the map rules give them their behaviour.

namespace MapConfig
{

enum class ElementStatus : std::int32_t
{
    Completed = 0,
    Incomplete = 1,
};

class MapElement : public dm::engine::scene::Component
{
public:
    GamePlay::MapElementDef settings;
    ElementStatus status = ElementStatus::Incomplete;

    virtual GamePlay::MapElementType Type() const = 0;
    virtual void OnInit() { status = ElementStatus::Incomplete; }
    virtual void OnApply() { status = ElementStatus::Completed; }
    virtual void Dispose() {}
};

class MapElementApply : public MapElement
{
public:
    std::string applyCondition;
    bool _isEnable = false;
};

class MapElementVisible : public MapElementApply
{
public:
    std::string visibleCondition;
    bool _isVisible = false;
};

class Interact : public MapElementVisible
{
public:
    bool autoTrigger = true;
};

class Door : public Interact
{
public:
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::Door;
    GamePlay::MapElementType Type() const override { return kType; }
};

class MapEvent : public Interact
{
public:
    int event_index = 0;
    int eventID = 0;
    std::string eventStr;
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::MapEvent;
    GamePlay::MapElementType Type() const override { return kType; }
};

class Brush : public MapElement
{
public:
    int group = 0;
    int index = -1;
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::Brush;
    GamePlay::MapElementType Type() const override { return kType; }
};

class BrushGroup : public MapElementApply
{
public:
    int group = 0;
    std::vector<Brush*> brushes;
    int repeatLimit = 0;
    float repeattimer = 0.0f;
    int repeatcount = 0;
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::BrushGroup;
    GamePlay::MapElementType Type() const override { return kType; }
};

class SpawnPlayerPoint : public MapElement
{
public:
    int teamType = 0;
    bool isAssignd = false;
    int assigndTableID = 0;
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::SpawnPlayerPoint;
    GamePlay::MapElementType Type() const override { return kType; }
};

class SpawnExpPoint : public MapElement
{
public:
    bool isAssignd = false;
    int assigndTableID = 0;
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::SpawnExpPoint;
    GamePlay::MapElementType Type() const override { return kType; }
};

class SpawnPowerupPoint : public MapElement
{
public:
    int groupID = 0;
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::SpawnPowerupPoint;
    GamePlay::MapElementType Type() const override { return kType; }
};

class SpawnDiscPoint : public MapElement
{
public:
    static constexpr GamePlay::MapElementType kType = GamePlay::MapElementType::SpawnDiscPoint;
    GamePlay::MapElementType Type() const override { return kType; }
};

}  // namespace MapConfig
