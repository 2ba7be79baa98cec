#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::Define
{

/// One resolver slot: a function from a short name to a project path. An empty slot answers "" and
/// logs the name as not found, as a getter does for a name it lacks.
class PathResolver
{
public:
    using Function = std::function<std::string(std::string_view)>;

    PathResolver& operator=(Function function)
    {
        function_ = std::move(function);
        return *this;
    }
    std::string operator()(std::string_view name) const;
    explicit operator bool() const { return static_cast<bool>(function_); }

private:
    Function function_;
};

/// The folder prefixes of the content tree and the six resolver slots the lobby module fills with its
/// lookup getters when it starts. Main thread only.
class PathDefine
{
public:
    PathDefine() = delete;

    static constexpr std::string_view pPrefabPath = "Assets/HotfixRes/Prefab/";
    static constexpr std::string_view pUIAtlasPath = "Assets/SpriteAtlas/";
    static constexpr std::string_view pAnimPath = "Assets/HotfixRes/Animations/";
    static constexpr std::string_view pAudioPath = "Assets/HotfixRes/Audio/";
    static constexpr std::string_view pTextAssetPath = "Assets/HotfixRes/TextAsset/";
    static constexpr std::string_view pUIPanelPath = "Assets/HotfixRes/Prefab/Panel/";
    static constexpr std::string_view pSpriteBgPath = "Assets/Sprites/Bg/";
    static constexpr std::string_view pScenePath = "Assets/HotfixRes/Scene/";

    static inline PathResolver PrefabsPathHandler;
    static inline PathResolver PanelsPathHandler;
    static inline PathResolver AtlasPathHandler;
    static inline PathResolver AudioPathHandler;
    static inline PathResolver TextAssetPathHandler;
    static inline PathResolver ScenePathHandler;

    /// Empties every slot (tests, a full restart).
    static void ClearHandlers();
    /// The key the name tables give a short name that also names its folder ("Models/Slime" ->
    /// "Slime"): object templates, sounds and the other families are keyed by bare file name.
    static std::string_view FileKey(std::string_view name)
    {
        const auto slash = name.rfind('/');
        return slash == std::string_view::npos ? name : name.substr(slash + 1);
    }
};

}  // namespace Quillmere::Define
