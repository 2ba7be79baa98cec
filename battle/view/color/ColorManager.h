#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/MatchDefinition.h"
#include "battle/entity/PowerupType.h"
#include "battle/view/model/ModelTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace GamePlay
{

class Actor;

/// The battle scene's colour authority: the colour a player's side shows, the floor dust's colour, the
/// powerups' colours and a few fixed effect colours. One per battle scene (ViewServices::colors).
class ColorManager : public dm::engine::scene::Component
{
public:
    using Color = dm::engine::scene::Color;

    struct TeamColor
    {
        TeamType teamType = TeamType::None;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct CharacterColor
    {
        CharacterType characterType = CharacterType::None;
        Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct PowerupColor
    {
        PowerupType powerupType{};
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct QualityColor
    {
        std::int32_t partQuality = 0;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    Color loaclHudHpColor{0.35f, 1.0f, 0.35f, 1.0f};
    Color loaclFootMatColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<TeamColor> teamColors;
    std::vector<TeamColor> teamBackgroundColors;
    std::vector<CharacterColor> charactersColor;
    std::vector<PowerupColor> powerupColors;
    std::vector<QualityColor> qualityColor;
    Color goldenDiscColor{1.0f, 0.84f, 0.2f, 1.0f};
    Color burntDiscColor{0.3f, 0.2f, 0.15f, 1.0f};
    Color discColorPublicPFX{0.1f, 0.1f, 0.1f, 1.0f};
    Color blinkColorFire{1.0f, 0.45f, 0.1f, 1.0f};
    Color blinkColorSlime{0.5f, 1.0f, 0.3f, 1.0f};
    Color powerupColor{1.0f, 0.9f, 0.4f, 1.0f};

    /// The local player's highlight when `specialLocal` and it is the local player; otherwise its side's
    /// colour: in a team match Blue for the local player's team and Red for the others, in any other
    /// match Blue for the local player and Red for everyone else.
    Color GetTeamColor(const Actor& player, bool specialLocal) const;
    /// The first entry of that side; white when none lists it.
    Color GetTeamColor(TeamType team) const;
    /// Grey wherever it is asked.
    Color GetDustColorAtPosition(dm::engine::scene::Vector3 position) const;
    /// The first entry of that powerup; (50, 167, 127) / 255 when none lists it.
    Color GetPowerupColor(PowerupType powerupType) const;
    /// A darker and a lighter variant in hue-saturation-brightness space.
    static void SetColor(Color defaultColor, Color& darkColor, Color& lightColor);
    /// "#" and the red, green, blue and alpha channels as upper-case hexadecimal.
    static std::string GetHexColor(Color color);

    /// The battle's own sides: blue and red as the frames show them.
    void UseBattleDefaults();
};

/// Six three-colour palettes by index (the lobby's hero swatches).
class CharacterColorsConst
{
public:
    using Palette = std::vector<dm::engine::scene::Color>;
    static const Palette char0colours;
    static const Palette char1colours;
    static const Palette char2colours;
    static const Palette char3colours;
    static const Palette char4colours;
    static const Palette char5colours;

    /// The six palettes under 0 to 5; false (and nothing added) for a key already present, as a second
    /// call finds.
    static bool Setup(std::map<std::int32_t, Palette>& characterColors);
};

/// Hue, saturation, brightness (each 0..1) of a colour and back; the way back clamps each channel.
struct Hsb
{
    float h = 0.0f;
    float s = 0.0f;
    float b = 0.0f;
};
Hsb RgbToHsb(dm::engine::scene::Color c);
dm::engine::scene::Color HsbToRgb(Hsb hsb, float alpha);

}  // namespace GamePlay
