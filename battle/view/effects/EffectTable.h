#pragma once

#include "battle/entity/PFXType.h"

#include <optional>
#include <span>
#include <string_view>

namespace GamePlay
{

/// One kind of pooled effect: its member name and its template file (empty: the kind has none).
struct EffectRow
{
    PFXType type;
    std::string_view member;
    std::string_view file;
};

/// Every kind in number order; the template lives at "Assets/HotfixRes/Prefab/Effect/ParticleEffectBind/"
/// followed by the file and ".prefab".
std::span<const EffectRow> EffectRows();
/// The template file of a kind; empty for None, LeafBurst and numbers outside the table.
std::string_view EffectFileOf(PFXType type);
/// The template's full path; empty when the kind has none.
std::string EffectPathOf(PFXType type);
/// The kind of a member name ("SpawnBurst"); none for another name.
std::optional<PFXType> EffectTypeNamed(std::string_view member);

}  // namespace GamePlay
