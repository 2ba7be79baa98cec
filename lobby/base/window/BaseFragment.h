#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/HistoryCookie.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillmere::UI
{

class ILMutexMgrUI;

/// One page of a tabbed window: a panel of its own under a parent of the window, made on first use and
/// kept (with its state) until the window is destroyed. Main thread.
class BaseFragment
{
public:
    static constexpr int NOT_CREATED = 0;
    static constexpr int CREATED = 1;      ///< made without its panel: never shown
    static constexpr int INITIALISED = 2;  ///< its panel is instantiated

    int initState = NOT_CREATED;
    std::string _name;
    /// The page's instantiated panel.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;

    virtual ~BaseFragment() = default;
    virtual void Init(BaseWindow* /*win*/) {}
    virtual bool IsInit() { return initState == INITIALISED; }
    virtual void Enter() { Appeared(); }
    virtual void Appeared() { SetShow(true); }
    virtual void RefreshUI() {}
    virtual void GetHistoryCookie(HistoryCookiePtr /*cookie*/) {}
    virtual void SetHistoryCookie(HistoryCookiePtr /*cookie*/) {}
    virtual void Tick() {}
    virtual void Close() { SetShow(false); }
    /// Destroys the page's panel, then forgets its name and state.
    virtual void Destroy();
    void SetShow(bool show);
};

/// A page of an ILMutexMgrUI, shown for one module type.
class ILMutexFragment : public BaseFragment
{
public:
    /// Makes a page of one class.
    using Factory = std::function<std::shared_ptr<ILMutexFragment>()>;

    ILMutexMgrUI* _mgrui = nullptr;
    int _type = 0;

    void Destroy() override;

    /// A new page of the class `factory` makes: with a parent its panel `name` is instantiated under it,
    /// stretched over it, initialised and shown or hidden as the owner's active type says; without one
    /// it stays made but never shown. Null when `factory` is empty.
    static std::shared_ptr<ILMutexFragment> OpenUI(const std::string& name, int type, const Factory& factory,
                                                   dm::engine::scene::Transform* parent, ILMutexMgrUI& owner);
};

}  // namespace Quillmere::UI
