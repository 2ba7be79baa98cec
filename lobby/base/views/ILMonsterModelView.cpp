/*
 * Turns a monster row into a picture under the parent node: the row's resource leads to a
 * template, the template's JSON to a sprite name, and the picture is shown by that name at the
 * size kept for the monster's id. modelID holds the id last accepted, which does not prove that a
 * picture is visible, since it is set before the sprite is looked up. Init must come before
 * SetModel, because the parent is read at the moment of showing.
 */
#include "lobby/base/views/ILMonsterModelView.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Quillmere::UI
{

namespace
{

// A bad id or template is logged once a run, not once per window opening.
void LogOnce(const std::string& what)
{
    static std::set<std::string> said;
    // The whole text is the key, so two monsters sharing one bad template get a line each.
    if (said.insert(what).second)
    {
        BDebug::LogWarning("ILMonsterModelView: " + what);
    }
}

// The first sprite the template draws, its "Body" first.
std::string FirstSprite(const nlohmann::json& node)
{
    if (!node.is_object())
    {
        return {};
    }
    // The node's own renderer wins over everything below it, a "Body" child included.
    if (const auto components = node.find("components"); components != node.end() && components->is_array())
    {
        for (const auto& component : *components)
        {
            if (component.is_object() && component.value("type", "") == "SpriteRenderer" &&
                component.contains("sprite") && component["sprite"].is_string())
            {
                return component["sprite"].get<std::string>();
            }
        }
    }
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array())
    {
        return {};
    }
    for (const auto& child : *children)
    {
        if (child.is_object() && child.value("name", "") == "Body")
        {
            // An empty answer does not end the search. With the children "Shadow" (sprite a) and
            // "Body" (sprite b) the result is b, and a is taken only when "Body" draws nothing.
            if (std::string sprite = FirstSprite(child); !sprite.empty())
            {
                return sprite;
            }
        }
    }
    for (const auto& child : *children)
    {
        if (std::string sprite = FirstSprite(child); !sprite.empty())
        {
            return sprite;
        }
    }
    return {};
}

}  // namespace

const dm::engine::scene::Quaternion ILMonsterModelView::MODEL_ANGLE =
    dm::engine::scene::Quaternion::Euler(85.0f, -30.0f, 180.0f);

ILMonsterModelView::ILMonsterModelView()
    : modelscale{{46, 0.65f}, {36, 1.2f}, {19, 1.4f}, {16, 1.5f},
                 {38, 0.75f}, {50, 0.7f}, {12, 1.2f}, {31, 1.5f}}
{
}

void ILMonsterModelView::Init(dm::engine::scene::GameObject* parent)
{
    modelParent = parent;
}

float ILMonsterModelView::ScaleOf(std::int32_t monsterId) const
{
    const auto it = modelscale.find(monsterId);
    return it != modelscale.end() ? it->second : 1.0f;
}

std::string ILMonsterModelView::SpriteOf(const std::string& resource)
{
    // The table's rows ("Models/Slime") name the template by its folder too; the lookup keys are bare
    // file names.
    const std::string path = ILLookupTable::GetPrefabPath(Quillmere::Define::PathDefine::FileKey(resource));
    if (path.empty())
    {
        return {};
    }
    const auto asset = ResUtil::Load<Resvault::TemplateAsset>(path, true);
    return asset != nullptr ? FirstSprite(asset->Json()) : std::string();
}

void ILMonsterModelView::SetModel(std::int32_t monsterId)
{
    const ILMonsterCfg* row = ILCfgMgr::GetILMonsterCfg(monsterId);
    if (row == nullptr)
    {
        // Showing the last monster in its place would name the wrong one.
        LogOnce("no Monster row " + std::to_string(monsterId) + "; no model is shown");
        RecycleModel();
        return;
    }
    SetModel(row);
}

void ILMonsterModelView::SetModel(const ILMonsterCfg* row)
{
    // A null row leaves the shown model alone, unlike an unknown id, which clears it. The same id
    // returns early as well, so a refresh keeps the angle the picture was dragged to; Show would
    // turn it to the front again.
    if (row == nullptr || row->ID == modelID)
    {
        return;
    }
    if (modelID > 0)
    {
        // The old picture goes back before the new sprite is looked up, so a monster that draws
        // nothing does not leave its predecessor standing.
        RecycleModel();
    }
    modelID = row->ID;
    const std::string sprite = SpriteOf(row->resource);
    if (sprite.empty())
    {
        LogOnce("the model \"" + row->resource + "\" of monster " + std::to_string(row->ID) +
                " draws no picture");
        return;
    }
    // A monster's picture is battle art: its atlas is asked first, by its own path.
    const auto battleArt = [&sprite]() -> std::shared_ptr<dm::engine::render::Sprite>
    {
        // Show calls this before it returns, so the captured reference to the local sprite name is
        // still valid. It does so only when no pooled picture of that sprite is waiting; a null
        // result sends it on to the lookup by name.
        const auto atlas = ResUtil::Load<Resvault::SpriteAtlasAsset>(kBattleAtlas, true);
        return atlas != nullptr ? atlas->GetSprite(sprite) : nullptr;
    };
    if (!model_.Show(modelParent.Get(), sprite, ScaleOf(modelID), battleArt) && modelParent.Get() != nullptr)
    {
        LogOnce("no atlas holds the sprite \"" + sprite + "\" of monster " + std::to_string(row->ID));
    }
}

void ILMonsterModelView::RecycleModel()
{
    model_.Hide();
    // Zero makes the next SetModel of the same monster show it again instead of returning early.
    modelID = 0;
}

void ILMonsterModelView::Cleanup()
{
    RecycleModel();
    modelParent = nullptr;
    ILObject::Cleanup();
}

}  // namespace Quillmere::UI
