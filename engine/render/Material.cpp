/*
 * Keeps shader values in one map per value type, so a name can hold a float and a colour side by
 * side. Lookups and merges therefore run type by type, and a material carries these maps along
 * when it is cloned.
 */
#include "engine/render/Material.h"

namespace dm::engine::render
{

namespace
{

// The maps compare with `std::less<>`, so a string_view is searched for without building a string;
// a missing name gives nullopt, not a default value.
template <class M>
auto Lookup(const M& map, std::string_view name) -> std::optional<typename M::mapped_type>
{
    auto it = map.find(name);
    if (it == map.end())
    {
        return std::nullopt;
    }
    return it->second;
}

template <class M>
void MergeInto(M& into, const M& from)
{
    for (const auto& [k, v] : from)
    {
        into[k] = v;
    }
}

}  // namespace

std::optional<float> ShaderProperties::GetFloat(std::string_view name) const
{
    return Lookup(floats_, name);
}
std::optional<int> ShaderProperties::GetInt(std::string_view name) const
{
    return Lookup(ints_, name);
}
std::optional<Color> ShaderProperties::GetColor(std::string_view name) const
{
    return Lookup(colors_, name);
}
std::optional<std::array<float, 4>> ShaderProperties::GetVector(std::string_view name) const
{
    return Lookup(vectors_, name);
}

bool ShaderProperties::HasProperty(std::string_view name) const
{
    return floats_.contains(name) || ints_.contains(name) || colors_.contains(name) ||
           vectors_.contains(name);
}

void ShaderProperties::Clear()
{
    floats_.clear();
    ints_.clear();
    colors_.clear();
    vectors_.clear();
}

// An int in `over` leaves a float of the same name standing; names absent from `over` keep their
// values.
void ShaderProperties::Merge(const ShaderProperties& over)
{
    MergeInto(floats_, over.floats_);
    MergeInto(ints_, over.ints_);
    MergeInto(colors_, over.colors_);
    MergeInto(vectors_, over.vectors_);
}

void Material::DisableKeyword(std::string_view k)
{
    auto it = keywords_.find(k);
    if (it != keywords_.end())
    {
        keywords_.erase(it);
    }
}

// Keywords, queue and shader name come along; cloning a clone appends the suffix again.
std::shared_ptr<Material> Material::Clone() const
{
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Clone)";
    return copy;
}

// One instance for the whole program, and not const: a value set through it shows for every
// holder, so Clone before changing it.
const std::shared_ptr<Material>& Material::Default()
{
    static const std::shared_ptr<Material> m = std::make_shared<Material>("UI/UIDefault", "UI/Default");
    return m;
}

}  // namespace dm::engine::render
