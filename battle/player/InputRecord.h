#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/BattleProtoExt.h"
#include "battle/entity/InputData.h"
#include "battle/player/PlayerInputType.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace GamePlay
{

class Player;

/// What the steering side (the battle input view, a bot brain, a script) records between two logic
/// steps: the pending frame, a snapshot of it after every recording and, in server-synchronised play,
/// the hero's own frames to send. Main thread.
class InputRecord
{
public:
    /// Snapshots kept before the oldest are folded into one (the fold keeps what GetCacheInput returns).
    static constexpr std::size_t kMaxCachedInputs = 64;
    /// Frames to send older than this many frames behind the newest are dropped.
    static constexpr std::int32_t kSendWindow = 128;

    explicit InputRecord(Player* player);

    Player* m_player = nullptr;
    bool hasRecordInputs = false;
    InputData recordData;
    std::vector<InputData> cacheInputs;
    std::map<std::int32_t, InputData> sendInputs;

    /// A vector kind sets its vector; any other kind changes nothing but still counts as a recording.
    void Record(PlayerInputType type, dm::engine::fixmath::FixedVector2 value);
    /// A button kind sets its button; any other kind changes nothing but still counts as a recording.
    void Record(PlayerInputType type, bool value);

    /// Stamps the frame with the hero's world frame and appends it.
    void SaveCacheInput(const InputData& data);
    /// The oldest snapshot, replaced by every later one that presses something or carries a throw or
    /// ultimate vector; the empty frame without snapshots. Empties the snapshots.
    InputData GetCacheInput();
    void SaveSendInput(const InputData& data);
    /// The empty frame (of frame 0) when none was saved for f.
    InputData GetSendInput(std::int32_t f) const;
    /// Only after a recording: the pending frame released (its frame number stays), snapshots emptied.
    void ClearRecords();
    InputData GetRecordData() const { return recordData; }
    void Dispose();

private:
    static InputData Coalesce(const std::vector<InputData>& frames);
};

/// The server's frames of one hero, by frame; filled only by a battle connection (or a test).
class InputHandle
{
public:
    /// Frames older than this many frames behind the newest stored are dropped.
    static constexpr std::int32_t kWindow = 128;

    explicit InputHandle(Player* player);

    Player* m_player = nullptr;
    std::map<std::int32_t, InputData> handleInputDatas;

    /// `output` is the stored frame when there is one (true), else the empty frame (false).
    bool GetHandleInput(std::int32_t f, InputData& output) const;
    void HandleInput(std::int32_t f, const InputData& data);
    /// The wire record converted first (its non-finite or out-of-range numbers are clamped).
    void HandleInput(std::int32_t f, const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPlayerInput& data);
    void HandleEmptyInput(std::int32_t f);
    void Dispose();
};

}  // namespace GamePlay
