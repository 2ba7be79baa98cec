#include "battle/view/hud/UIDamageItem.h"

#include "ui/text/UiTerms.h"

#include <algorithm>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::Color;

namespace
{

// The rise of a counted hit, in pixels above the head over its whole count.
constexpr float kCountRise = 24.0f;
// The rise of a one-entry hit over its animation.
constexpr float kSingleRise = 30.0f;

float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

int UIDamageItem::WholePart(Fixed value)
{
    return Floor(value).ToInt();
}

Color UIDamageItem::FormatColor(const std::string& format)
{
    struct Style
    {
        const char* format;
        Color color;
    };
    // The digit sprites' own colours, as the plain font draws them.
    static const Style kStyles[] = {
        {"battle_number_red_{0}", {1.0f, 0.3f, 0.25f, 1.0f}},
        {"battle_number_crit_{0}", {1.0f, 0.82f, 0.2f, 1.0f}},
        {"battle_number_ice_{0}", {0.45f, 0.85f, 1.0f, 1.0f}},
        {"battle_number_sniper_{0}", {0.8f, 0.5f, 1.0f, 1.0f}},
        {"battle_number_rdamage_{0}", {1.0f, 0.6f, 0.2f, 1.0f}},
    };
    for (const Style& s : kStyles)
    {
        if (format == s.format)
        {
            return s.color;
        }
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};  // "battle_number_usual_{0}": white digits that take the tint
}

void UIDamageItem::Show(std::vector<DamageData> damages)
{
    dataList = std::move(damages);
    damageIndex = 1;
    damageCount = static_cast<int>(dataList.size());
    timer = 0.0f;
    color = {1.0f, 1.0f, 1.0f, 1.0f};
    active = !dataList.empty();
    if (!active)
    {
        return;
    }
    ShowSingle(dataList.front(), WholePart(dataList.front().value), 1);
    age_ = 0.0f;
    alpha = 1.0f;
    scale = scaleFrom_ = scaleTo_ = 1.0f;
    scaleAge_ = 0.0f;
    fadeAge_ = -1.0f;
    rise = 0.0f;
    totalTime = damageCount > 1 ? intervalTime * static_cast<float>(damageCount - 1) : 0.0f;
}

void UIDamageItem::ShowSingle(const DamageData& entry, int shownTotal, int index)
{
    info.clear();
    infoCount.clear();
    switch (entry.type)
    {
        case DamageType::DefaultDamage:
            prefix = "battle_number_red_{0}";
            break;
        case DamageType::BackDamage:
            info = Quillmere::UI::UiTerms::Translate("BACKSTAB_TXT");
            prefix = "battle_number_crit_{0}";
            break;
        case DamageType::CritDamage:
            info = Quillmere::UI::UiTerms::Translate("POWERUPNAME_CRITICAL");
            prefix = "battle_number_crit_{0}";
            break;
        case DamageType::FreezeDamage:
            info = Quillmere::UI::UiTerms::Translate("FREEZE_MASTER_TXT");
            prefix = "battle_number_ice_{0}";
            break;
        case DamageType::SniperFactor:
            info = Quillmere::UI::UiTerms::Translate("SNIPER_TXT");
            prefix = "battle_number_sniper_{0}";
            break;
        case DamageType::CounterDamage:
            info = Quillmere::UI::UiTerms::Translate("RETURN_DAMAGE_TXT");
            prefix = "battle_number_rdamage_{0}";
            break;
        case DamageType::MultipleMelee:
            info = Quillmere::UI::UiTerms::Translate("POWERUPNAME_MULTIPLE_MELEE");
            infoCount = "x" + std::to_string(index);
            prefix = entry.isFreez ? "battle_number_ice_{0}" : "battle_number_red_{0}";
            break;
        case DamageType::Return:
            prefix = "battle_number_usual_{0}";
            color = {0.0f, 1.0f, 0.0f, 1.0f};
            break;
        case DamageType::LoseSP:
            info = "SP Lose";
            prefix = "battle_number_usual_{0}";
            color = {0.0f, 1.0f, 0.0f, 1.0f};
            break;
        case DamageType::ReturnSP:
            prefix = "battle_number_usual_{0}";
            color = {0.0f, 0.0f, 1.0f, 1.0f};
            break;
        default:
            break;
    }
    total = shownTotal;
    number = std::to_string(shownTotal);
}

bool UIDamageItem::Step(float dt)
{
    if (!active)
    {
        return false;
    }
    if (damageCount <= 1)
    {
        // The one-entry animation: it rises and fades, then the item gives itself back.
        age_ += dt;
        const float t = age_ / kSingleTime;
        rise = Lerp(0.0f, kSingleRise, t);
        alpha = 1.0f - std::clamp(t, 0.0f, 1.0f);
        if (age_ >= kSingleTime)
        {
            Clearup();
            return false;
        }
        return true;
    }
    timer += dt;
    age_ += dt;
    rise = totalTime > 0.0f ? Lerp(0.0f, kCountRise, age_ / totalTime) : kCountRise;
    scaleAge_ += dt;
    scale = intervalTime > 0.0f ? Lerp(scaleFrom_, scaleTo_, scaleAge_ / intervalTime) : scaleTo_;
    if (fadeAge_ >= 0.0f)
    {
        fadeAge_ += dt;
        alpha = fadeFor_ > 0.0f ? 1.0f - std::clamp(fadeAge_ / fadeFor_, 0.0f, 1.0f) : 0.0f;
    }
    MultipleChopping();
    MultipleChoppingEnding();
    return active;
}

void UIDamageItem::MultipleChopping()
{
    if (damageIndex >= damageCount || !(timer > intervalTime))
    {
        return;
    }
    ++damageIndex;
    int sum = 0;
    for (int i = 0; i < damageIndex; ++i)
    {
        sum += WholePart(dataList[static_cast<std::size_t>(i)].value);
    }
    ShowSingle(dataList[static_cast<std::size_t>(damageIndex - 1)], sum, damageIndex);
    // A pop that settles one step larger than the previous number.
    scaleFrom_ = 1.0f + 0.25f * static_cast<float>(damageIndex - 2);
    scaleTo_ = 1.0f + 0.25f * static_cast<float>(damageIndex - 1);
    scale = scaleFrom_;
    scaleAge_ = 0.0f;
    if (damageCount == damageIndex + 1)
    {
        // The fade runs to the release, so the last total is still seen as it goes.
        fadeAge_ = 0.0f;
        fadeFor_ = 2.0f * intervalTime;
    }
    timer = 0.0f;
}

void UIDamageItem::MultipleChoppingEnding()
{
    if (damageIndex < damageCount || !(timer > intervalTime))
    {
        return;
    }
    timer = 0.0f;
    scale = 1.0f;
    rise = 0.0f;
    Clearup();
}

void UIDamageItem::Clearup()
{
    dataList.clear();
    active = false;
    alpha = 1.0f;
}

}  // namespace GamePlay
