/*
 * Gives the UI a shader lookup backed by one lazily built ShaderTool, from Install until Reset
 * takes it away.
 */
#include "lobby/start/ILStartupEffects.h"

#include "battle/view/render/ShaderTool.h"
#include "ui/effects/UIShaders.h"

#include <string>

namespace Quillmere::Core
{

namespace
{

// The UI's shaders come from the one shader table of the lobby.
class LobbyShaders final : public Quillmere::Tool::IShaderLookup
{
public:
    std::string GetShader(std::string_view name) override
    {
        // A name the table lacks yields the fallback's name, so the caller gets a name to use and
        // not an empty string.
        const auto shader = tool_.GetShader(name);
        return shader != nullptr ? shader->name : std::string(ShaderTool::kFallback);
    }

private:
    ShaderTool tool_;
};

LobbyShaders& Shaders()
{
    // The UI keeps only a pointer to this, so it must live beyond Install.
    static LobbyShaders shaders;
    return shaders;
}

}  // namespace

void ILStartupEffects::Install()
{
    Quillmere::Tool::UIShaders::Install(&Shaders());
}

void ILStartupEffects::Reset()
{
    Quillmere::Tool::UIShaders::Install(nullptr);
}

}  // namespace Quillmere::Core
