/*
 * Answers a lookup on an empty slot with an error log and an empty path, and empties the slots
 * together.
 */
#include "assets/lookup/PathDefine.h"

#include "core/log/BDebug.h"

namespace Quillmere::Define
{

std::string PathResolver::operator()(std::string_view name) const
{
    if (!function_)
    {
        BDebug::LogError("资源未找到:" + std::string(name));
        return {};
    }
    return function_(name);
}

void PathDefine::ClearHandlers()
{
    // A slot added to PathDefine must be listed here too, or its old function survives the reset.
    for (PathResolver* slot : {&PrefabsPathHandler, &PanelsPathHandler, &AtlasPathHandler, &AudioPathHandler,
                               &TextAssetPathHandler, &ScenePathHandler})
    {
        *slot = nullptr;
    }
}

}  // namespace Quillmere::Define
