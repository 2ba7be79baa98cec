/*
 * Finds script functions by name and runs them, turning a missing name or an exception into a log
 * line. ScriptObject owns the functions; ScriptManager maps each name to the object that holds it,
 * so a call looks the name up twice, first in the manager and then in the object. Registration
 * reads an object's names once, so a function must be defined before RegisterScript to be
 * reachable through the manager.
 */
#include "battle/objects/ScriptManager.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>
#include <exception>

namespace ScriptAPI
{

namespace
{

constexpr std::string_view kReserved[] = {"Call", "ToString", "Equals", "GetHashCode", "GetType"};

std::string Name(std::string_view name)
{
    return dm::engine::text::Printable(name);
}

}  // namespace

bool ScriptObject::Define(std::string name, Function function)
{
    // Calling an empty std::function would throw, so one is turned away here. The reserved names
    // are compared exactly: "call" in lower case passes.
    if (name.empty() || !function ||
        std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved) ||
        functions_.count(name) != 0)
    {
        BDebug::LogError("script function refused: " + Name(name));
        return false;
    }
    functions_.emplace(std::move(name), std::move(function));
    return true;
}

const ScriptObject::Function* ScriptObject::GetMethod(std::string_view name) const
{
    const auto it = functions_.find(name);
    if (it == functions_.end())
    {
        BDebug::LogError("Cannot find script func:" + Name(name));
        return nullptr;
    }
    // Points into the map: later Define calls do not move the entry, and it ends with this object.
    return &it->second;
}

bool ScriptObject::Call(std::string_view name, const std::vector<std::any>& args) const
{
    const Function* function = GetMethod(name);
    if (function == nullptr)
    {
        return false;
    }
    try
    {
        (*function)(args);
        return true;
    }
    catch (const std::exception& e)
    {
        BDebug::LogError(std::string("Script call error:") + e.what());
    }
    catch (...)
    {
        BDebug::LogError("Script call error:unknown exception");
    }
    return false;
}

std::vector<std::string> ScriptObject::Names() const
{
    std::vector<std::string> out;
    for (const auto& [name, function] : functions_)
    {
        out.push_back(name);
    }
    return out;
}

ScriptManager& ScriptManager::Instance()
{
    return GamePlay::BattleContext::Current().Slot<ScriptManager>();
}

void ScriptManager::RegisterScript(std::shared_ptr<ScriptObject> script)
{
    if (!script)
    {
        return;
    }
    // Names are taken one by one: an object offering A and B still gets B when A is taken. Each
    // entry shares ownership, so the manager keeps the object alive.
    for (const std::string& name : script->Names())
    {
        if (m_scriptMap.count(name) != 0)
        {
            BDebug::LogError("script function name duplicate:" + Name(name));
            continue;
        }
        m_scriptMap.emplace(name, script);
    }
}

void ScriptManager::Call(std::string_view name, const std::vector<std::any>& args)
{
    // Tested before the look-up, so even a function registered as "null" is not run from here.
    if (name == "null")
    {
        return;
    }
    const auto it = m_scriptMap.find(name);
    if (it == m_scriptMap.end())
    {
        BDebug::LogError("cannot find script function: " + Name(name));
        return;
    }
    // The object has logged the cause by now, so a failure leaves two log lines.
    if (!it->second->Call(name, args))
    {
        BDebug::LogError("script function " + Name(name) + " failed; skipped");
    }
}

const ScriptObject::Function* ScriptManager::GetMethodInfo(std::string_view name) const
{
    const auto it = m_scriptMap.find(name);
    if (it == m_scriptMap.end())
    {
        BDebug::LogError("cannot find script function: " + Name(name));
        return nullptr;
    }
    return it->second->GetMethod(name);
}

}  // namespace ScriptAPI
