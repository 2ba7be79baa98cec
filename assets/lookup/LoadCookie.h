#pragma once

#include "core/pools/IPoolObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Resource
{

/// The bundle names one window or effect used, each once, in the order recorded. It only records:
/// nothing is loaded or released through it.
class LoadCookie : public IPoolObject
{
public:
    static LoadCookie CreateLoadCookie() { return {}; }

    /// Records `bundleSrc` while the cookie is open; nothing once UnRefAll closed it.
    void AddRef(std::string_view bundleSrc);
    /// Empties the list and closes the cookie until it is cleaned.
    void UnRefAll();
    /// Opens the cookie again with an empty list (the pool calls it when the cookie is given back).
    void Cleanup() override;

    /// Null before the first recorded name.
    const std::vector<std::string>* refbundles() const { return _refbundles ? &*_refbundles : nullptr; }

private:
    bool _flag = true;
    std::optional<std::vector<std::string>> _refbundles;
};

}  // namespace Quillmere::Resource
