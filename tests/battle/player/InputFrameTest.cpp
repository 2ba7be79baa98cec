/*
 * Pins down how one frame of player input is stored, compared, cleared and printed, and how the
 * recorder, the handle and the scripted frame produce and keep such frames. Vectors enter as
 * fixed-point values, are held as whole ten-thousandths beside a cached vector, and are read back
 * from the whole numbers. Recording fills a pending frame until it is cleared. Saved cache frames
 * collapse into one when read, and sent and handled frames are looked up by frame number. No hero
 * or world takes part: records and handles are built on a null pointer.
 */
#include "battle/entity/InputData.h"
#include "battle/player/InputRecord.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/ScriptedInput.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::InputData;
using GamePlay::InputRecord;
using GamePlay::PlayerInputType;

// Expected values pass through the same conversion as inputs, so the tests can compare fractions
// such as 0.7071 for exact equality.
FixedVector2 V(double x, double y)
{
    return {Fixed::FromDouble(x), Fixed::FromDouble(y)};
}

// One input vector, the whole numbers it must be stored as, and the vector the getter must then
// return.
struct QuantisationCase
{
    double x;
    double y;
    std::int64_t wholeX;
    std::int64_t wholeY;
    double readX;
    double readY;
};

TEST(InputData, VectorsReadBackQuantisedToTenThousandths)
{
    // Traced for the first row: 0.70710678 × 10000 is 7071.07 and floors to 7071, while -7071.07
    // floors to -7072. Tiny values show the same lean: 0.00005 becomes 0, but -0.00001 becomes -1
    // and reads back as -0.0001.
    const QuantisationCase cases[] = {
        // The setter floors towards minus infinity; the reader rounds the whole numbers back.
        {0.70710678, -0.70710678, 7071, -7072, 0.7071, -0.7072},
        {1.0, 0.0, 10000, 0, 1.0, 0.0},
        {-1.0, 0.00005, -10000, 0, -1.0, 0.0},
        {0.00009, -0.00001, 0, -1, 0.0, -0.0001},
        {12.5, -3.25, 125000, -32500, 12.5, -3.25},
    };
    for (const QuantisationCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        InputData d;
        d.ts_move(V(c.x, c.y));
        EXPECT_EQ(d.move_x, c.wholeX);
        EXPECT_EQ(d.move_y, c.wholeY);
        EXPECT_EQ(d.ts_move(), V(c.readX, c.readY));
        // Every vector of the frame quantises alike.
        d.ts_throw(V(c.x, c.y));
        d.ts_aim(V(c.x, c.y));
        d.ts_ultimate(V(c.x, c.y));
        // The move vector was checked against the table above, so equality with it carries the
        // same result over to the other three vectors.
        EXPECT_EQ(d.ts_throw(), d.ts_move());
        EXPECT_EQ(d.ts_aim(), d.ts_move());
        EXPECT_EQ(d.ts_ultimate(), d.ts_move());
    }
}

TEST(InputData, WholeNumbersWrittenDirectlyRefreshTheStaleCache)
{
    InputData d;
    // Fills the cached vector first, so that the direct writes below leave it out of date and the
    // getter has to notice.
    d.ts_move(V(1, 1));
    d.move_x = 7071;
    d.move_y = 0;
    EXPECT_EQ(d.ts_move(), V(0.7071, 0.0));
    // The getter must also store the refreshed vector, not just return it; the field is read
    // directly to prove that.
    EXPECT_EQ(d._ts_move, V(0.7071, 0.0));
    // Absurd whole numbers (a hostile replay) saturate instead of overflowing.
    d.aim_x = std::numeric_limits<std::int64_t>::max();
    d.aim_y = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(d.ts_aim(), (FixedVector2{Fixed::MaxValue(), Fixed::MinValue()}));
}

TEST(InputData, EqualityIsTheForecastTest)
{
    // Equality covers the move vector and the five buttons in the loop below. A field added to the
    // frame needs a decision about which group it joins.
    InputData a;
    a.ts_move(V(0.5, -0.5));
    a.attack = true;
    InputData b = a;
    b.frame = 99;
    b.dashHeld = true;
    b.ts_throw(V(1, 0));
    b.ts_aim(V(3, 4));
    b.ts_ultimate(V(0, 1));
    EXPECT_TRUE(a.Equals(b)) << "frame, held dash and the other vectors do not count";
    // Changes the stored number without the setter, from -5000 to -4999, the smallest difference a
    // frame can hold.
    b.move_y += 1;
    EXPECT_FALSE(a.Equals(b)) << "one ten-thousandth of move counts";
    // Pointers to members let one loop flip the buttons in turn. Each pass starts from a fresh
    // copy, so exactly one field differs: attack goes from true to false, the others from false to
    // true.
    for (bool InputData::*press : {&InputData::attack, &InputData::inputThrow, &InputData::dash,
                                   &InputData::throwHeld, &InputData::ultimate})
    {
        InputData c = a;
        c.*press = !(c.*press);
        EXPECT_FALSE(a.Equals(c));
    }
}

TEST(InputData, ClearKeepsTheFrameNumber)
{
    InputData d;
    d.frame = 57;
    d.attack = d.dash = d.dashHeld = d.inputThrow = d.throwHeld = d.ultimate = true;
    d.ts_move(V(1, 0));
    d.ts_aim(V(2, 2));
    d.ts_throw(V(0, 1));
    d.ts_ultimate(V(-1, 0));
    d.Clear();
    EXPECT_EQ(d.frame, 57);
    // Equals skips the frame number, the held dash and three of the vectors, so those are checked
    // one by one around this line.
    EXPECT_TRUE(d.Equals(InputData{}));
    EXPECT_FALSE(d.dashHeld);
    EXPECT_EQ(d.ts_aim(), FixedVector2{});
    EXPECT_EQ(d.ts_throw(), FixedVector2{});
    EXPECT_EQ(d.ts_ultimate(), FixedVector2{});
    // Read as a field, because the getter would refresh a stale cache and hide that Clear had left
    // it behind.
    EXPECT_EQ(d._ts_move, FixedVector2{});
}

TEST(InputData, ToStringPrintsPressesAndNonZeroVectors)
{
    InputData empty;
    empty.frame = 12;
    // Buttons that are up and vectors that are zero leave no trace in the text, so an empty frame
    // prints its number alone.
    EXPECT_EQ(empty.ToString(), " \"data\" : [ \"frame\": 12 ]");

    InputData d;
    d.frame = 3;
    d.attack = true;
    d.ultimate = true;
    // Set although the expected text has no entry for it: the held dash is not printed.
    d.dashHeld = true;
    d.ts_move(V(0.70710678, -0.70710678));
    d.ts_ultimate(V(0, 1));
    EXPECT_EQ(d.ToString(),
              " \"data\" : [ \"frame\": 3, \"attack\": True, \"ultimate\": True, \"move\": { \"x\":7071', "
              "\"y\":-7072 }, \"ultimate_d\": { \"x\":0', \"y\":10000 } ]");
}

TEST(PlayerActionType, NamesCarryTheTriggerPrefix)
{
    // The prefix in the text is not the name of the class that holds the constants, so a key
    // spelled from the class name would not match.
    EXPECT_EQ(GamePlay::PlayerActionType::OnThrow, "AbilityTriggerType.OnThrow");
    EXPECT_EQ(GamePlay::PlayerActionType::OnEXPChanged, "AbilityTriggerType.OnEXPChanged");
}

TEST(InputRecord, RecordsLandInThePendingFrameAndItsSnapshots)
{
    InputRecord record(nullptr);
    record.Record(PlayerInputType::Move, V(1, 0));
    record.Record(PlayerInputType::Move, V(0, 1));
    record.Record(PlayerInputType::Attack, true);
    record.Record(PlayerInputType::Throw, true);
    // Overwrites the press of the line before. Within one pending frame a button does not latch,
    // unlike a press in the saved cache, which survives later frames without one.
    record.Record(PlayerInputType::Throw, false);
    record.Record(PlayerInputType::Move, true);  // a vector kind given a button changes nothing
    EXPECT_TRUE(record.hasRecordInputs);
    const InputData pending = record.GetRecordData();
    EXPECT_EQ(pending.ts_move(), V(0, 1)) << "the later vector wins";
    EXPECT_TRUE(pending.attack);
    EXPECT_FALSE(pending.inputThrow) << "a button stays as last recorded";
    // Six calls leave six snapshots, so even the call that changed nothing adds one.
    EXPECT_EQ(record.cacheInputs.size(), 6u);

    record.ClearRecords();
    EXPECT_FALSE(record.hasRecordInputs);
    EXPECT_TRUE(record.GetRecordData().Equals(InputData{}));
    EXPECT_TRUE(record.cacheInputs.empty());
}

TEST(InputRecord, UnknownKindsAreIgnoredWithALog)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Warning, "unknown input type");
    InputRecord record(nullptr);
    // The casts make values outside the known kinds. Both overloads, button and vector, must
    // refuse them before touching the pending frame or the snapshots.
    record.Record(static_cast<PlayerInputType>(42), true);
    record.Record(static_cast<PlayerInputType>(-3), V(1, 1));
    EXPECT_FALSE(record.hasRecordInputs);
    EXPECT_TRUE(record.cacheInputs.empty());
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Warning, "unknown input type 42"));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Warning, "unknown input type -3"));
}

TEST(InputRecord, CacheCoalescesToTheLastFrameThatCarriesAPress)
{
    struct Case
    {
        const char* name;
        std::vector<InputData> frames;
        int expected;  // index, -1 for the empty frame
    };
    // Building blocks for the table: a press or an ultimate vector makes a frame worth keeping,
    // while move and aim do not.
    InputData moveOnly;
    moveOnly.ts_move(V(1, 0));
    InputData throwPress = moveOnly;
    throwPress.inputThrow = true;
    InputData aimOnly;
    aimOnly.ts_aim(V(5, 5));
    InputData ultimateVector;
    ultimateVector.ts_ultimate(V(0, 1));
    // The last frame that carries something wins, and the first frame when none does. In the last
    // row frames 0 and 1 both carry, so index 1 is returned although an aim frame follows it.
    const Case cases[] = {
        {"empty", {}, -1},
        {"move, throw, move", {moveOnly, throwPress, moveOnly}, 1},
        {"only moves and aims keep the first", {moveOnly, aimOnly, moveOnly}, 0},
        {"an ultimate vector carries", {throwPress, ultimateVector, aimOnly}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InputRecord record(nullptr);
        for (const InputData& f : c.frames)
        {
            record.SaveCacheInput(f);
        }
        const InputData got = record.GetCacheInput();
        // The sign is tested before the index is used as a subscript, so -1 selects a default
        // frame and never reaches the vector.
        const InputData want = c.expected < 0 ? InputData{} : c.frames[static_cast<std::size_t>(c.expected)];
        EXPECT_TRUE(got.Equals(want));
        // Equals ignores the aim. In the last row it would accept the aim-only frame in place of
        // the ultimate one; the aims, zero against 5, 5, tell them apart.
        EXPECT_EQ(got.ts_aim(), want.ts_aim());
        EXPECT_TRUE(record.cacheInputs.empty());
    }
}

TEST(InputRecord, AHeroThatIsNotSteppedDoesNotGrowItsCache)
{
    InputRecord record(nullptr);
    InputData press;
    press.dash = true;
    // The press is saved first and is thus the oldest entry, the one a limit that simply dropped
    // old frames would lose.
    record.SaveCacheInput(press);
    InputData move;
    move.ts_move(V(0, 1));
    for (int i = 0; i < 10000; ++i)
    {
        record.SaveCacheInput(move);
    }
    EXPECT_LE(record.cacheInputs.size(), InputRecord::kMaxCachedInputs);
    EXPECT_TRUE(record.GetCacheInput().dash) << "folding keeps the press the cache would have returned";
}

TEST(InputRecord, SendAndServerFramesAreKeptByFrameInABoundedWindow)
{
    InputRecord record(nullptr);
    GamePlay::InputHandle handle(nullptr);
    for (std::int32_t f = 0; f < 1000; ++f)
    {
        InputData d;
        d.frame = f;
        // Even frames attack, so frames 2 and 998 were both stored with a press and an empty
        // answer for frame 2 means it has gone.
        d.attack = f % 2 == 0;
        record.SaveSendInput(d);
        handle.HandleInput(f, d);
    }
    EXPECT_TRUE(record.GetSendInput(998).attack);
    EXPECT_TRUE(record.GetSendInput(2).Equals(InputData{})) << "long past frames are dropped";
    // A number that was not stored yields a default frame, whose own number is 0 and not the one
    // asked for.
    EXPECT_EQ(record.GetSendInput(5000).frame, 0);
    EXPECT_LE(record.sendInputs.size(), static_cast<std::size_t>(InputRecord::kSendWindow) + 1);
    InputData out;
    EXPECT_TRUE(handle.GetHandleInput(998, out));
    EXPECT_TRUE(out.attack);
    // Starts the output with a press, so the false below shows that a failed lookup overwrites it.
    out.attack = true;
    EXPECT_FALSE(handle.GetHandleInput(5000, out));
    EXPECT_FALSE(out.attack) << "the output is the empty frame when nothing is stored";
    // Stores an empty frame under its number. The lookup then succeeds, which keeps "no input"
    // distinct from "nothing received".
    handle.HandleEmptyInput(1001);
    ASSERT_TRUE(handle.GetHandleInput(1001, out));
    EXPECT_EQ(out.frame, 1001);
}

TEST(ScriptedFrame, NonFiniteAndOutOfRangeNumbersAreClampedBeforeConversion)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GamePlay::ScriptedFrame f;
    // NaN becomes 0 and the components of directions are held to the range -1 to 1, so this move
    // becomes 0, 1. The aim has the much wider limit kMaxCoordinate.
    f.move = {nan, 3.0f};
    f.fireDirection = {-inf, 0.0f};
    f.aim = {inf, -1.0e30f};
    f.ultimateDirection = {0.5f, nan};
    bool clamped = false;
    const InputData d = f.ToInputData(&clamped);
    EXPECT_TRUE(clamped);
    EXPECT_EQ(d.ts_move(), V(0, 1));
    EXPECT_EQ(d.ts_throw(), V(-1, 0));
    EXPECT_EQ(d.ts_aim(), V(static_cast<double>(GamePlay::ScriptedInput::kMaxCoordinate),
                            -static_cast<double>(GamePlay::ScriptedInput::kMaxCoordinate)));
    EXPECT_EQ(d.ts_ultimate(), V(0.5, 0));

    GamePlay::ScriptedFrame fine;
    fine.move = {0.6f, 0.8f};
    fine.attack = true;
    // The flag is still true from the first conversion, so the call has to write false itself when
    // nothing was clamped.
    const InputData ok = fine.ToInputData(&clamped);
    EXPECT_FALSE(clamped);
    EXPECT_TRUE(ok.attack);
    // 0.6f lies slightly above 0.6, so flooring to ten-thousandths gives 6000 and not 5999.
    EXPECT_EQ(ok.move_x, 6000);
}

}  // namespace
