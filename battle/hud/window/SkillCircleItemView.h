#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/pools/IPoolObject.h"

#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"

namespace GamePlay
{
struct Skill;
}

namespace Quillmere::UI
{

/// The round badge of one powerup: its series' colour frame, icon, and a star with the level (or
/// "max"). Pooled; bound to a badge object with Init.
class SkillCircleItemView : public Quillmere::Resource::IPoolObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<ImageRe> background;
    dm::engine::scene::Ref<ImageRe> icon;
    dm::engine::scene::Ref<TextRe> level;

    void Init(dm::engine::scene::Transform& transf);
    void SetContent(const GamePlay::Skill& skill);
    void SetActive(bool active);
    void Cleanup() override;
};

}  // namespace Quillmere::UI
