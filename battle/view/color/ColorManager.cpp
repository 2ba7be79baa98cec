/*
 * Picks the colours the battle view draws with and converts between RGB, HSB and hex text. Team
 * lookups go in two steps: an actor is first resolved to Blue or Red as seen by the local player,
 * then that side is searched in teamColors. The lists may be empty, so lookups by key end in a
 * fixed fallback colour; UseBattleDefaults fills the two team lists. SetColor derives its shades
 * by a round trip through HSB, and CharacterColorsConst copies fixed palettes into a map the
 * caller owns.
 */
#include "battle/view/color/ColorManager.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/player/Player.h"
#include "battle/player/StaticDataMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace GamePlay
{

using Color = dm::engine::scene::Color;

namespace
{

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// The player's team number as its match entry has it; the actor's side otherwise.
std::int32_t TeamOf(const Actor& player)
{
    if (const auto* hero = dynamic_cast<const Player*>(&player);
        hero != nullptr && hero->staticMgr != nullptr)
    {
        return hero->staticMgr->Team();
    }
    return static_cast<std::int32_t>(player.Team);
}

}  // namespace

Hsb RgbToHsb(Color c)
{
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    Hsb out;
    out.b = max;
    out.s = max > 0.0f ? delta / max : 0.0f;
    if (delta > 0.0f)
    {
        float h = 0.0f;
        if (c.r == max)
        {
            h = (c.g - c.b) / delta;
        }
        else if (c.g == max)
        {
            h = 2.0f + (c.b - c.r) / delta;
        }
        else
        {
            h = 4.0f + (c.r - c.g) / delta;
        }
        h /= 6.0f;
        // With red largest and blue above green the hue comes out negative: (1, 0, 0.5) gives
        // -0.083, wrapped to 0.917.
        out.h = h < 0.0f ? h + 1.0f : h;
    }
    return out;
}

Color HsbToRgb(Hsb hsb, float alpha)
{
    const float v = hsb.b;
    if (hsb.s == 0.0f)
    {
        return {Clamp01(v), Clamp01(v), Clamp01(v), alpha};
    }
    // Subtracting the floor wraps hues outside 0..1, so 1.25 acts as 0.25 and -0.25 as 0.75.
    const float h6 = (hsb.h - std::floor(hsb.h)) * 6.0f;
    // A tiny negative hue can round up to exactly 1 after wrapping, making h6 equal 6; the modulo
    // brings it back to sector 0.
    const int sector = static_cast<int>(std::floor(h6)) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1.0f - hsb.s);
    const float q = v * (1.0f - hsb.s * f);
    const float t = v * (1.0f - hsb.s * (1.0f - f));
    float r = v;
    float g = t;
    float b = p;
    switch (sector)
    {
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        case 5:
            r = v, g = p, b = q;
            break;
        default:
            break;
    }
    // Channels are clamped here because SetColor can pass saturation or brightness outside 0..1;
    // alpha goes through unchanged.
    return {Clamp01(r), Clamp01(g), Clamp01(b), alpha};
}

Color ColorManager::GetTeamColor(const Actor& player, bool specialLocal) const
{
    const bool me = BattleExtension::IsMe(&player);
    if (specialLocal && me)
    {
        return loaclHudHpColor;
    }
    // Sides are relative to the local player: in team modes teammates are Blue, otherwise only the
    // local player is.
    TeamType side = TeamType::Red;
    if (BattleDefine::IsTeam())
    {
        side = TeamOf(player) == BattleDefine::mTeam() ? TeamType::Blue : TeamType::Red;
    }
    else if (me)
    {
        side = TeamType::Blue;
    }
    return GetTeamColor(side);
}

Color ColorManager::GetTeamColor(TeamType team) const
{
    for (const TeamColor& t : teamColors)
    {
        if (t.teamType == team)
        {
            return t.color;
        }
    }
    // White stands in when no entry matches, for instance while the list is still empty.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

Color ColorManager::GetDustColorAtPosition(dm::engine::scene::Vector3) const
{
    return {0.5f, 0.5f, 0.5f, 1.0f};
}

Color ColorManager::GetPowerupColor(PowerupType powerupType) const
{
    for (const PowerupColor& p : powerupColors)
    {
        if (p.powerupType == powerupType)
        {
            return p.color;
        }
    }
    return {50.0f / 255.0f, 167.0f / 255.0f, 127.0f / 255.0f, 1.0f};
}

// Default s 0.7 and b 1.0 give a dark shade of s 0.8, b 0.84 and a light one of s 0.5, b 1.0. Hue
// and alpha are kept in the values passed on.
void ColorManager::SetColor(Color defaultColor, Color& darkColor, Color& lightColor)
{
    const Hsb hsb = RgbToHsb(defaultColor);
    darkColor = HsbToRgb({hsb.h, hsb.s + 0.1f, hsb.b - 0.16f}, defaultColor.a);
    const float s = hsb.b > 0.85f ? hsb.s - 0.2f : hsb.s;
    lightColor = HsbToRgb({hsb.h, std::min(s, 0.6f), std::max(hsb.b, 0.95f)}, defaultColor.a);
}

// Channels are truncated, not rounded: (0.25, 0.55, 1, 1) becomes #3F8CFFFF.
std::string ColorManager::GetHexColor(Color color)
{
    std::string out = "#";
    for (const float c : {color.r, color.g, color.b, color.a})
    {
        const double scaled = static_cast<double>(c) * 255.0;
        // Clamping to the 32-bit range before the cast bounds the text to eight digits, which fits
        // buf. Channels above 1 take more than two digits: 2.0 gives 1FE.
        const auto v = static_cast<std::int64_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
        char buf[16];
        if (v < 0)
        {
            std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(v)));
        }
        else
        {
            std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(v));
        }
        out += buf;
    }
    return out;
}

void ColorManager::UseBattleDefaults()
{
    teamColors = {{TeamType::Blue, {0.25f, 0.55f, 1.0f, 1.0f}}, {TeamType::Red, {1.0f, 0.3f, 0.28f, 1.0f}}};
    teamBackgroundColors = {{TeamType::Blue, {0.1f, 0.2f, 0.45f, 1.0f}},
                            {TeamType::Red, {0.45f, 0.1f, 0.1f, 1.0f}}};
}

const CharacterColorsConst::Palette CharacterColorsConst::char0colours = {
    {1.0f, 0.42f, 0.42f, 1.0f}, {1.0f, 0.42f, 0.42f, 1.0f}, {0.7f, 0.42f, 1.0f, 1.0f}};
const CharacterColorsConst::Palette CharacterColorsConst::char1colours = {
    {1.0f, 0.81f, 0.42f, 1.0f}, {1.0f, 0.81f, 0.42f, 1.0f}, {0.53f, 0.4f, 0.95f, 1.0f}};
const CharacterColorsConst::Palette CharacterColorsConst::char2colours = {
    {0.64f, 0.9f, 0.38f, 1.0f}, {1.0f, 0.71f, 0.42f, 1.0f}, {0.52f, 0.7f, 0.95f, 1.0f}};
const CharacterColorsConst::Palette CharacterColorsConst::char3colours = {
    {0.51f, 0.53f, 1.0f, 1.0f}, {1.0f, 0.58f, 0.48f, 1.0f}, {0.51f, 0.53f, 1.0f, 1.0f}};
const CharacterColorsConst::Palette CharacterColorsConst::char4colours = {
    {1.0f, 0.42f, 0.42f, 1.0f}, {1.0f, 0.42f, 0.42f, 1.0f}, {0.7f, 0.42f, 1.0f, 1.0f}};
const CharacterColorsConst::Palette CharacterColorsConst::char5colours = {
    {1.0f, 0.81f, 0.42f, 1.0f}, {1.0f, 0.81f, 0.42f, 1.0f}, {0.53f, 0.4f, 0.95f, 1.0f}};

// All six keys are checked before the first write, so a false return leaves the map untouched. A
// second call on the same map therefore returns false.
bool CharacterColorsConst::Setup(std::map<std::int32_t, Palette>& characterColors)
{
    for (std::int32_t key = 0; key < 6; ++key)
    {
        if (characterColors.contains(key))
        {
            return false;
        }
    }
    characterColors[0] = char0colours;
    characterColors[1] = char1colours;
    characterColors[2] = char2colours;
    characterColors[3] = char3colours;
    characterColors[4] = char4colours;
    characterColors[5] = char5colours;
    return true;
}

}  // namespace GamePlay
