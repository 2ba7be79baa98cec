#pragma once

#include <string>
#include <string_view>

namespace Quillmere::Tool
{

/// How the UI finds a shader by name; the rendering layer above the UI implements it.
class IShaderLookup
{
public:
    virtual ~IShaderLookup() = default;
    /// The name of the shader that draws materials asking for `name` (a fallback when none has it).
    virtual std::string GetShader(std::string_view name) = 0;
};

/// The shader lookup the UI's materials are made with. The start-up installs the game's; without one a
/// name stands for itself. Main thread.
class UIShaders
{
public:
    UIShaders() = delete;

    /// Not owned; null takes it back.
    static void Install(IShaderLookup* lookup) { lookup_ = lookup; }
    static bool Installed() { return lookup_ != nullptr; }
    static std::string Find(std::string_view name)
    {
        return lookup_ != nullptr ? lookup_->GetShader(name) : std::string(name);
    }

private:
    static inline IShaderLookup* lookup_ = nullptr;
};

}  // namespace Quillmere::Tool
