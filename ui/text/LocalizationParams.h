#pragma once

#include "engine/scene/Component.h"

#include <map>
#include <string>

namespace Quillmere::UI
{

/// Named parameter values kept on a label's object for its translation (made on first use).
class LocalizationParams : public dm::engine::scene::Component
{
public:
    /// With `localize`, a value that is a term is kept translated into the current language.
    void SetParameterValue(const std::string& name, const std::string& value, bool localize = true);
    /// Null when the parameter is not set.
    const std::string* GetParameterValue(const std::string& name) const;
    const std::map<std::string, std::string>& Params() const { return params_; }

private:
    std::map<std::string, std::string> params_;
};

}  // namespace Quillmere::UI
