/*
 * Buffers a hero's input frames on their way in and out. InputRecord gathers presses and
 * directions into one pending frame, caches a snapshot after each change, and keeps sent frames by
 * number for forecasting. InputHandle keeps the server's frames by number. The numbered stores
 * drop old frames as newer ones arrive, so a lookup can miss.
 */
#include "battle/player/InputRecord.h"

#include "core/log/BDebug.h"

#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <string>

namespace GamePlay
{

namespace
{

// Movement, aim and the held dash do not count here, so Coalesce will not pick a later frame for
// them alone.
bool Carries(const InputData& d)
{
    return d.attack || d.dash || d.inputThrow || d.throwHeld || d.ultimate || d.throw_x != 0 ||
           d.throw_y != 0 || d.ultimate_x != 0 || d.ultimate_y != 0;
}

std::int32_t WorldFrame()
{
    World::GameWorld* world = PlayerWorld::World();
    return world != nullptr ? world->frame() : 0;
}

template <typename Map>
void DropOlderThan(Map& map, std::int32_t window)
{
    if (map.empty())
    {
        return;
    }
    // The window is measured from the highest frame stored, not the one just added. With newest
    // 100 and window 10, frames 90 to 100 stay, and a late frame 85 is removed as soon as it is
    // inserted.
    const std::int32_t newest = map.rbegin()->first;
    while (!map.empty() && map.begin()->first < newest - window)
    {
        map.erase(map.begin());
    }
}

void LogUnknown(const char* form, PlayerInputType type)
{
    BDebug::LogWarning(std::string("InputRecord::Record: unknown input type ") +
                       std::to_string(static_cast<std::int32_t>(type)) + " (" + form + ") is ignored");
}

}  // namespace

InputRecord::InputRecord(Player* player) : m_player(player)
{
    cacheInputs.reserve(kMaxCachedInputs);
}

void InputRecord::Record(PlayerInputType type, dm::engine::fixmath::FixedVector2 value)
{
    if (!IsKnownInputType(type))
    {
        LogUnknown("vector", type);
        return;
    }
    // Tells ClearRecords that there is something to clear.
    hasRecordInputs = true;
    switch (type)
    {
        case PlayerInputType::Move:
            recordData.ts_move(value);
            break;
        case PlayerInputType::FireDirection:
            recordData.ts_throw(value);
            break;
        case PlayerInputType::Rotate:
            recordData.ts_aim(value);
            break;
        case PlayerInputType::UltimateDirection:
            recordData.ts_ultimate(value);
            break;
        // A known type that is not a direction changes no field here, yet a snapshot is still
        // cached.
        default:
            break;
    }
    // recordData keeps earlier values until ClearRecords, so each snapshot holds everything
    // gathered so far, not just this change.
    SaveCacheInput(recordData);
}

void InputRecord::Record(PlayerInputType type, bool value)
{
    if (!IsKnownInputType(type))
    {
        LogUnknown("button", type);
        return;
    }
    hasRecordInputs = true;
    switch (type)
    {
        case PlayerInputType::Dash:
            recordData.dash = value;
            break;
        case PlayerInputType::DashHeld:
            recordData.dashHeld = value;
            break;
        case PlayerInputType::Attack:
            recordData.attack = value;
            break;
        case PlayerInputType::Throw:
            recordData.inputThrow = value;
            break;
        case PlayerInputType::ThrowHeld:
            recordData.throwHeld = value;
            break;
        case PlayerInputType::Ultimate:
            recordData.ultimate = value;
            break;
        default:
            break;
    }
    SaveCacheInput(recordData);
}

void InputRecord::SaveCacheInput(const InputData& data)
{
    if (cacheInputs.size() >= kMaxCachedInputs)
    {
        // A hero that is not stepped (spawning, dead) keeps being recorded into: fold instead of grow.
        const InputData folded = Coalesce(cacheInputs);
        cacheInputs.clear();
        cacheInputs.push_back(folded);
    }
    // Copied once, into its place, and stamped there.
    cacheInputs.push_back(data);
    // Only the cached copy is stamped; the frame number in recordData is left alone.
    cacheInputs.back().frame = WorldFrame();
}

InputData InputRecord::Coalesce(const std::vector<InputData>& frames)
{
    if (frames.empty())
    {
        return {};
    }
    // Frames are chosen whole, not merged: the last one that Carries accepts wins, otherwise the
    // first stays. Move, attack, move gives the attack frame.
    InputData r = frames.front();
    for (std::size_t i = 1; i < frames.size(); ++i)
    {
        if (Carries(frames[i]))
        {
            r = frames[i];
        }
    }
    return r;
}

InputData InputRecord::GetCacheInput()
{
    // Reading drains the cache, so a second call in a row returns a default frame.
    const InputData r = Coalesce(cacheInputs);
    cacheInputs.clear();
    return r;
}

void InputRecord::SaveSendInput(const InputData& data)
{
    // The frame number inside data is the key, so it must be set beforehand; saving the same frame
    // again replaces it.
    sendInputs[data.frame] = data;
    DropOlderThan(sendInputs, kSendWindow);
}

InputData InputRecord::GetSendInput(std::int32_t f) const
{
    const auto it = sendInputs.find(f);
    // A frame never saved, or already dropped, reads as a default frame, which InputMgr then
    // forecasts.
    return it == sendInputs.end() ? InputData{} : it->second;
}

void InputRecord::ClearRecords()
{
    // With nothing recorded since the last clear, the pending frame and the cache are left as they
    // are. Sent frames are not touched in either case.
    if (!hasRecordInputs)
    {
        return;
    }
    recordData.Clear();
    hasRecordInputs = false;
    cacheInputs.clear();
}

void InputRecord::Dispose()
{
    cacheInputs.clear();
    sendInputs.clear();
    m_player = nullptr;
}

InputHandle::InputHandle(Player* player) : m_player(player) {}

bool InputHandle::GetHandleInput(std::int32_t f, InputData& output) const
{
    // Output is reset before the lookup, so on a miss the caller does not keep stale input;
    // InputMgr::Step relies on this.
    output = {};
    const auto it = handleInputDatas.find(f);
    if (it == handleInputDatas.end())
    {
        return false;
    }
    output = it->second;
    return true;
}

void InputHandle::HandleInput(std::int32_t f, const InputData& data)
{
    handleInputDatas[f] = data;
    DropOlderThan(handleInputDatas, kWindow);
}

void InputHandle::HandleInput(std::int32_t f,
                              const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPlayerInput& data)
{
    HandleInput(f, ProtoExt::ToInput(data));
}

void InputHandle::HandleEmptyInput(std::int32_t f)
{
    // Storing an empty frame differs from storing none: GetHandleInput then returns true, and a
    // forecast for f is checked against it.
    InputData empty;
    empty.frame = f;
    HandleInput(f, empty);
}

void InputHandle::Dispose()
{
    handleInputDatas.clear();
    m_player = nullptr;
}

}  // namespace GamePlay
