#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include "core/util/ExtensionUtil.h"

#include "ui/text/TextRe.h"

#include <map>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// Small drawing chores the campaign windows share. Every lookup tolerates a missing child: the
/// window then shows what it can.
namespace CampaignWidgets
{

inline dm::engine::scene::GameObject* Go(dm::engine::scene::Transform& t, std::string_view path)
{
    return ExtensionUtil::FindGo(t, path);
}

inline void Show(dm::engine::scene::Transform& t, std::string_view path, bool on)
{
    if (auto* go = ExtensionUtil::FindGo(t, path))
    {
        go->SetActive(on);
    }
}

inline TextRe* Label(dm::engine::scene::Transform& t, std::string_view path)
{
    auto* go = ExtensionUtil::FindGo(t, path);
    return go != nullptr ? go->GetComponent<TextRe>() : nullptr;
}

inline void Write(dm::engine::scene::Transform& t, std::string_view path, const std::string& raw)
{
    if (auto* label = Label(t, path))
    {
        label->SetTextNoLocalization(raw);
    }
}

inline void Term(dm::engine::scene::Transform& t, std::string_view path, const std::string& key,
                 const std::string& param = {})
{
    if (auto* label = Label(t, path))
    {
        if (param.empty())
        {
            label->SetText(key);
        }
        else
        {
            label->SetText(key, param);
        }
    }
}

inline dm::engine::ui::Image* Picture(dm::engine::scene::Transform& t, std::string_view path)
{
    auto* go = path.empty() ? &t.GetGameObject() : ExtensionUtil::FindGo(t, path);
    return go != nullptr ? go->GetComponent<dm::engine::ui::Image>() : nullptr;
}

inline void Tint(dm::engine::ui::Image* image, dm::engine::scene::Color color)
{
    if (image != nullptr)
    {
        image->color = color;
        image->SetVerticesDirty();
    }
}

inline dm::engine::ui::Button* ButtonAt(dm::engine::scene::Transform& t, std::string_view path)
{
    auto* go = path.empty() ? &t.GetGameObject() : ExtensionUtil::FindGo(t, path);
    return go != nullptr ? go->GetComponent<dm::engine::ui::Button>() : nullptr;
}

/// The transform of a held object, null when it is gone.
inline dm::engine::scene::Transform* Tr(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& ref)
{
    auto* go = ref.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

/// Child `index` of `parent`; missing children up to it are made from the panel template `panel`
/// (a path below the UI content, as "Challenge/ILChallengeStar"). Null when it cannot be made.
dm::engine::scene::Transform* ChildOrMake(dm::engine::scene::Transform& parent, std::size_t index,
                                          std::string_view panel);
/// A new object of the panel template under `parent`, null when it cannot be made.
dm::engine::scene::Transform* Make(dm::engine::scene::Transform& parent, std::string_view panel);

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
