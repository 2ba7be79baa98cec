#pragma once

#include "engine/scene/Color.h"

#include "battle/entity/Actor.h"

#include <string>
#include <vector>

namespace GamePlay
{

/// One hit's number over an actor. A hit of one entry rises and fades; a hit of several counts them
/// up one every `intervalTime` of scaled time, the running total 25 % larger each step, and fades out
/// over its last two steps. Its caption, digit style and tint follow each entry's damage type.
class UIDamageItem
{
public:
    /// Seconds the one-entry animation lasts.
    static constexpr float kSingleTime = 0.8f;

    float intervalTime = 0.5f;
    float totalTime = 0.0f;
    float timer = 0.0f;
    std::vector<DamageData> dataList;
    int damageCount = 0;
    int damageIndex = 1;
    /// The digits' tint; white at each `Show`, kept from entry to entry of one hit otherwise.
    dm::engine::scene::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The digit sprites' name format ("battle_number_red_{0}").
    std::string prefix = "battle_number_red_{0}";
    /// The caption over the number (empty: none), and the multiple strike's count after it ("x2").
    std::string info;
    std::string infoCount;
    /// The number as drawn, and its total.
    std::string number;
    int total = 0;
    /// What the animation shows now: scale of the number, its rise (pixels above the head) and opacity.
    float scale = 1.0f;
    float rise = 0.0f;
    float alpha = 1.0f;
    bool active = false;
    /// When it was shown, for the drawing order (later ones on top).
    std::uint64_t order = 0;

    /// An entry's value as shown: its whole part, rounded towards minus infinity (-0.5 shows -1).
    static int WholePart(dm::engine::fixmath::Fixed value);
    /// The colour of a digit style; the tint multiplies it.
    static dm::engine::scene::Color FormatColor(const std::string& format);

    /// Starts a hit; an empty list shows nothing.
    void Show(std::vector<DamageData> damages);
    /// Caption, digit style and tint of the entry's type, then the total with them.
    void ShowSingle(const DamageData& entry, int shownTotal, int index);
    /// One rendered frame of `dt` scaled seconds; false once the item has released itself.
    bool Step(float dt);
    /// Drops the hit and goes idle.
    void Clearup();

private:
    void MultipleChopping();
    void MultipleChoppingEnding();

    float age_ = 0.0f;
    float scaleFrom_ = 1.0f;
    float scaleTo_ = 1.0f;
    float scaleAge_ = 0.0f;
    float fadeFor_ = 0.0f;
    float fadeAge_ = -1.0f;
};

}  // namespace GamePlay
