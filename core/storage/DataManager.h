#pragma once

#include "core/pools/Singleton.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

/// One record per file, as JSON in ASCII (a character outside ASCII is kept as "?"), in the persistent
/// data folder. Every call answers its callback exactly once, before it returns; a failure is logged and
/// answered with none or false. Main thread.
class PlatformData
{
public:
    virtual ~PlatformData() = default;

    /// The persistent data folder joined with the name; a name that is not a plain file name throws
    /// std::invalid_argument.
    virtual std::filesystem::path GetPath(std::string_view filename) const;
    virtual bool FileExists(std::string_view filename) const;

    template <typename T>
    void LoadJSON(std::string_view filename, const std::function<void(std::optional<T>)>& onDataLoaded)
    {
        std::optional<T> record;
        if (auto tree = LoadTree(filename))
        {
            try
            {
                record = tree->template get<T>();
            }
            catch (const std::exception& e)
            {
                LogFailure("Load failed: " + std::string(e.what()));
            }
        }
        if (onDataLoaded)
        {
            onDataLoaded(std::move(record));
        }
    }

    template <typename T>
    void SaveJSON(std::string_view filename, const std::optional<T>& data,
                  const std::function<void(bool)>& onDataSaved = {})
    {
        bool saved = false;
        if (!data)
        {
            LogFailure("Save failed, data is missing");
        }
        else
        {
            std::optional<nlohmann::ordered_json> tree;
            try
            {
                tree = nlohmann::ordered_json(*data);
            }
            catch (const std::exception& e)
            {
                LogFailure("Save failed: " + std::string(e.what()));
            }
            saved = tree && SaveTree(filename, *tree);
        }
        if (onDataSaved)
        {
            onDataSaved(saved);
        }
    }

    /// The JSON text as stored: every code point outside ASCII (or a byte that is not UTF-8) is one "?".
    static std::string ToAscii(std::string_view text);

private:
    std::optional<nlohmann::ordered_json> LoadTree(std::string_view filename) const;
    bool SaveTree(std::string_view filename, const nlohmann::ordered_json& tree) const;
    static void LogFailure(const std::string& line);
};

/// Loads and saves a record type as name + ".json" through its platform data, which it makes when it
/// is first asked for.
class DataManager : public Singleton<DataManager>
{
public:
    std::unique_ptr<PlatformData> platformData;

    /// Replaces the platform data (a platform of its own, a test).
    void LoadPlatformData(std::unique_ptr<PlatformData> data = std::make_unique<PlatformData>())
    {
        platformData = std::move(data);
    }

    template <typename T>
    void LoadData(std::string_view jsonName, const std::function<void(std::optional<T>)>& onLoaded)
    {
        const std::string name = std::string(jsonName) + ".json";
        if (!Platform().FileExists(name))
        {
            LogMissing(name);
            if (onLoaded)
            {
                onLoaded(std::nullopt);
            }
            return;
        }
        Platform().LoadJSON<T>(name, onLoaded);
    }

    template <typename T>
    void SaveData(std::string_view jsonName, std::optional<T> data, const std::function<void(bool)>& onSaved)
    {
        if (!data)
        {
            LogNewInstance();
            data.emplace();
        }
        Platform().SaveJSON<T>(std::string(jsonName) + ".json", data, onSaved);
    }

private:
    PlatformData& Platform()
    {
        if (!platformData)
        {
            LoadPlatformData();
        }
        return *platformData;
    }
    static void LogMissing(const std::string& name);
    static void LogNewInstance();
};

namespace Role
{

/// A record type's own name, without its namespaces ("GameOptions" for Role::GameOptions).
std::string RecordTypeName(const std::type_info& type);

/// A singleton holding one record of type D, stored under D's type name. After a load `_data` always
/// holds a record: the loaded one, or a new one when none could be loaded.
template <typename T, typename D>
class DataBaseSingleton : public Singleton<T>
{
public:
    virtual ~DataBaseSingleton() = default;

    void LoadData(std::function<void(const D&)> onLoaded)
    {
        DataManager::instance()->LoadData<D>(TypeName(),
                                             [this, &onLoaded](std::optional<D> record)
                                             {
                                                 OnLoaded(std::move(record));
                                                 if (onLoaded)
                                                 {
                                                     onLoaded(*_data);
                                                 }
                                             });
    }

    void SaveData(const std::function<void(bool)>& onSaved)
    {
        DataManager::instance()->SaveData<D>(TypeName(), _data, onSaved);
    }

    const std::optional<D>& Data() const { return _data; }

protected:
    virtual void OnLoaded(std::optional<D> record)
    {
        _data = record ? std::move(record) : std::optional<D>(CreateInstance());
    }
    virtual D CreateInstance() { return D{}; }

    std::optional<D> _data;

private:
    static std::string TypeName() { return RecordTypeName(typeid(D)); }
};

}  // namespace Role
