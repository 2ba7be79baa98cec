#pragma once

#include "engine/scene/GameObject.h"

#include <functional>

namespace Quillmere::Define
{

/// The slot through which core item views reach the lobby module: makes a scene object open the
/// item tip of an id when pressed. Filled by the lobby's start object; empty (and not to be called)
/// before the lobby module starts.
struct ILFuncDefine
{
    static inline std::function<void(dm::engine::scene::GameObject& target, int itemId)> RegisterTips;
};

}  // namespace Quillmere::Define
