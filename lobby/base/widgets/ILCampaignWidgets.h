#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include "ui/text/TextRe.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quillmere::UI
{

/// Small drawing chores the campaign windows share, on the nodes their layouts bind. A node the layout
/// lacks is null and passed over: the window then shows what it can.
namespace CampaignWidgets
{

/// The node a bound node or component stands on, null when it is missing.
template <class T>
dm::engine::scene::GameObject* NodeOf(const dm::engine::scene::Ref<T>& part)
{
    T* p = part.Get();
    if constexpr (std::is_base_of_v<dm::engine::scene::GameObject, T>)
    {
        return p;
    }
    else
    {
        return p != nullptr ? &p->GetGameObject() : nullptr;
    }
}

/// A component of the held node itself (its button, its picture), null when either is missing.
template <class C>
C* Own(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& node)
{
    auto* go = node.Get();
    return go != nullptr ? go->GetComponent<C>() : nullptr;
}

template <class T>
void Show(const dm::engine::scene::Ref<T>& part, bool on)
{
    if (auto* go = NodeOf(part))
    {
        go->SetActive(on);
    }
}

inline void Write(const dm::engine::scene::Ref<TextRe>& label, const std::string& raw)
{
    if (auto* l = label.Get())
    {
        l->SetTextNoLocalization(raw);
    }
}

inline void Term(const dm::engine::scene::Ref<TextRe>& label, const std::string& key,
                 const std::string& param = {})
{
    if (auto* l = label.Get())
    {
        if (param.empty())
        {
            l->SetText(key);
        }
        else
        {
            l->SetText(key, param);
        }
    }
}

inline void Tint(dm::engine::ui::Image* image, dm::engine::scene::Color color)
{
    if (image != nullptr)
    {
        image->color = color;
        image->SetVerticesDirty();
    }
}

/// The transform of a held object, null when it is gone.
inline dm::engine::scene::Transform* Tr(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& ref)
{
    auto* go = ref.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

/// The children of a bound node in their order (the cells its layout lays out under it); none when the
/// node is missing.
inline std::span<dm::engine::scene::Transform* const> Cells(
    const dm::engine::scene::Ref<dm::engine::scene::GameObject>& parent)
{
    auto* go = parent.Get();
    return go != nullptr ? std::span<dm::engine::scene::Transform* const>(go->GetTransform().Children())
                         : std::span<dm::engine::scene::Transform* const>();
}

/// A new object of the panel template (a path below the UI content, as "Challenge/ILChallengeStar")
/// under `parent`, null when it cannot be made.
dm::engine::scene::Transform* Make(dm::engine::scene::Transform& parent, std::string_view panel);
/// Child `index` of `parent`; missing children up to it are made from the panel template `panel`. Null
/// when it cannot be made.
dm::engine::scene::Transform* ChildOrMake(dm::engine::scene::Transform& parent, std::size_t index,
                                          std::string_view panel);
/// The first `n` children of `parent`, made from `panel` as needed and shown; the others are hidden and
/// kept for a later fill. Fewer than `n` when one cannot be made.
std::vector<dm::engine::scene::Transform*> ShowFirst(dm::engine::scene::Transform& parent, std::size_t n,
                                                     std::string_view panel);

/// A translated text with "{name}" (and "{[name]}") placeholders filled, for texts that are not a
/// label's own term (message boxes, joined lines).
inline std::string Fill(std::string text, const std::map<std::string, std::string>& params)
{
    for (const auto& [name, value] : params)
    {
        for (const std::string& mark : {"{" + name + "}", "{[" + name + "]}"})
        {
            for (std::size_t at = text.find(mark); at != std::string::npos;
                 at = text.find(mark, at + value.size()))
            {
                text.replace(at, mark.size(), value);
            }
        }
    }
    return text;
}

inline constexpr dm::engine::scene::Color kGold{1.0F, 0.82F, 0.25F, 1.0F};
inline constexpr dm::engine::scene::Color kDim{0.35F, 0.37F, 0.42F, 1.0F};
inline constexpr dm::engine::scene::Color kOpen{0.24F, 0.48F, 0.78F, 1.0F};
inline constexpr dm::engine::scene::Color kLocked{0.22F, 0.24F, 0.29F, 1.0F};
inline constexpr dm::engine::scene::Color kPassed{0.25F, 0.55F, 0.33F, 1.0F};

}  // namespace CampaignWidgets

}  // namespace Quillmere::UI
