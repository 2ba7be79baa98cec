#pragma once

#include "core/pools/IPoolObject.h"
#include "core/pools/ResourceObjectPool.h"

#include "ui/windows/WindowType.h"

#include <any>
#include <array>
#include <memory>
#include <string>

namespace Quillmere::UI
{

/// One back-stack entry: which window to reopen, how, and what the window keeps to restore itself.
/// Pooled through ObjectPool<HistoryCookie>.
class HistoryCookie : public Quillmere::Resource::IPoolObject
{
public:
    /// Window-specific values; each window decides what its slots hold.
    std::array<std::any, 4> takeparams;
    /// Reopening places the window at its layer's base + offsetDepth; -1 puts it in front.
    int offsetDepth = 0;
    bool closeOther = false;
    bool dontDestroy = false;
    /// The window's full name; empty is none.
    std::string moduleName;
    WindowType wintype = WindowType::Window;

    /// Empties the slots and resets everything but `wintype`.
    void Cleanup() override;
};

using HistoryCookiePtr = std::shared_ptr<HistoryCookie>;
using HistoryCookiePool = Quillmere::Resource::ObjectPool<HistoryCookie>;

}  // namespace Quillmere::UI
