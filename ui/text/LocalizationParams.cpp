/*
 * Keeps named strings in a map, translating at set time, so a stored value stays in the language
 * current then until it is set again.
 */
#include "ui/text/LocalizationParams.h"

#include "ui/text/UiTerms.h"

namespace Quillmere::UI
{

void LocalizationParams::SetParameterValue(const std::string& name, const std::string& value, bool localize)
{
    params_[name] = localize ? UiTerms::LocalizedValue(value) : value;
}

const std::string* LocalizationParams::GetParameterValue(const std::string& name) const
{
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

}  // namespace Quillmere::UI
