#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

struct ILLeagueLevelCfg;

namespace Quillmere::UI
{

/// A dan drawn as its badge with its number coloured by the dan's category: the league window's cells
/// and the hall's league button show it. Main thread.
class ILRankIconView
{
public:
    void Init(dm::engine::scene::GameObject& root);
    void SetIcon(const ILLeagueLevelCfg& row);
    void Cleanup();
    bool IsBound() const { return static_cast<bool>(icon); }

private:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> root;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::ui::Image> num;
};

}  // namespace Quillmere::UI
