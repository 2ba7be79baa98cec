#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace ScriptAPI
{

/// A level script's object: the functions it offers, each registered by name (Define). Nothing is found
/// by reflection, so content can only reach the functions a script object registered.
class ScriptObject
{
public:
    using Function = std::function<void(const std::vector<std::any>& args)>;

    virtual ~ScriptObject() = default;

    /// Adds a function; the names of the object's own operations ("Call", "ToString", "Equals",
    /// "GetHashCode", "GetType") and a name defined already are refused (false, logged).
    bool Define(std::string name, Function function);
    /// Calls the function of that name; a missing one logs "Cannot find script func:" and a failing one
    /// "Script call error:" with its text. False in both cases; nothing is thrown.
    bool Call(std::string_view name, const std::vector<std::any>& args) const;
    /// The function of that name, or none (logs "Cannot find script func:").
    const Function* GetMethod(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Function, std::less<>> functions_;
};

/// The battle's registry of script functions by name (a context slot, Instance()). Each name maps to the
/// script object registered first with it.
class ScriptManager
{
public:
    static ScriptManager& Instance();

    /// Maps every function name of the object to it; a name mapped already keeps its first object and
    /// logs "script function name duplicate:" with the name.
    void RegisterScript(std::shared_ptr<ScriptObject> script);
    /// Calls a mapped function: "null" does nothing, an unmapped name logs "cannot find script
    /// function: " with the name. A function that fails is logged with its name and skipped: nothing
    /// reaches the caller, so a script never breaks the battle step.
    void Call(std::string_view name, const std::vector<std::any>& args);
    /// The function of a mapped name, or none (logged as Call would).
    const ScriptObject::Function* GetMethodInfo(std::string_view name) const;
    bool Has(std::string_view name) const { return m_scriptMap.find(name) != m_scriptMap.end(); }

private:
    std::map<std::string, std::shared_ptr<ScriptObject>, std::less<>> m_scriptMap;
};

}  // namespace ScriptAPI
