#include "engine/platform/Preferences.h"

#include "engine/platform/LogConsole.h"
#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace dm::engine::platform
{

namespace
{

// Writes all of `text` to a new file and flushes it to disk before the rename makes it visible.
bool WriteFileDurably(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
    {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0)
    {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool FitsInt32(const nlohmann::json& value)
{
    if (value.is_number_unsigned())
    {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    return value.is_number_integer() &&
           value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, LogConsole* console)
    : file_(std::move(file)), console_(console)
{
}

PreferencesStatus Preferences::Fail(std::string error) const
{
    if (console_ != nullptr)
    {
        console_->LogError(error);
    }
    return {.ok = false, .error = std::move(error)};
}

PreferencesStatus Preferences::Load()
{
    std::map<std::string, Value, std::less<>> loaded;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
    {
        std::lock_guard lock(mutex_);
        values_.clear();
        return {};
    }

    std::string text;
    std::string problem;
    bool keepAside = true;
    // Opened without blocking, regular files only, and no larger than a store of preferences can be.
    if (engine::text::FileRead read = engine::text::ReadFile(file_, kMaxFileBytes); !read)
    {
        using engine::text::FileFault;
        problem = read.fault == FileFault::NotRegular || read.fault == FileFault::Folder
                      ? "is not a regular file"
                  : read.fault == FileFault::TooLarge
                      ? "is larger than " + engine::text::ByteLimitText(kMaxFileBytes)
                      : "cannot be read";
        // Copied aside, 2 GiB of a sparse file would be 2 GiB of disk.
        keepAside = read.fault == FileFault::Unreadable;
    }
    else
    {
        text = std::move(read.bytes);
    }

    std::vector<std::string> skipped;
    if (problem.empty())
    {
        engine::text::JsonError failure;
        nlohmann::json doc = engine::text::ParseJson(text, failure).value_or(nlohmann::json());
        if (!failure.message.empty())
        {
            problem = "is not valid JSON (" + failure.message + ")";
        }
        if (problem.empty() && !doc.is_object())
        {
            problem = "does not hold a JSON object";
        }
        if (problem.empty())
        {
            for (const auto& [key, value] : doc.items())
            {
                if (FitsInt32(value))
                {
                    loaded.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
                }
                else if (value.is_number_float())
                {
                    loaded.emplace(key, static_cast<float>(value.get<double>()));
                }
                else if (value.is_string())
                {
                    loaded.emplace(key, value.get<std::string>());
                }
                else
                {
                    skipped.push_back(key);
                }
            }
        }
    }

    if (!problem.empty())
    {
        {
            std::lock_guard lock(mutex_);
            values_.clear();
        }
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        if (keepAside)
        {
            std::filesystem::copy_file(file_, aside, std::filesystem::copy_options::overwrite_existing, ec);
        }
        else
        {
            ec = std::make_error_code(std::errc::not_supported);
        }
        return Fail("Preferences: " + file_.string() + " " + problem + "; starting from defaults" +
                    (ec ? "" : " (kept as " + aside.filename().string() + ")"));
    }

    {
        std::lock_guard lock(mutex_);
        values_ = std::move(loaded);
    }
    if (!skipped.empty())
    {
        std::string keys;
        for (const std::string& key : skipped)
        {
            keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        }
        return Fail("Preferences: " + file_.string() +
                    ": skipped values that are not a string, a 32-bit integer or a number: " + keys);
    }
    return {};
}

PreferencesStatus Preferences::Save() const
{
    nlohmann::json doc = nlohmann::json::object();
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : values_)
        {
            // Not a structured binding: clang 14 cannot capture one in a lambda.
            const std::string& key = entry.first;
            std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
        }
    }
    // A float that is not finite has no JSON form: it is written as null, which the next load skips.
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    if (file_.has_parent_path())
    {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec)
        {
            return Fail("Preferences: cannot create " + file_.parent_path().string() + ": " + ec.message());
        }
    }
    std::filesystem::path temp = file_;
    temp += ".tmp" + std::to_string(::getpid());
    std::string error;
    if (!WriteFileDurably(temp, text, error))
    {
        std::filesystem::remove(temp, ec);
        return Fail("Preferences: cannot write " + temp.string() + ": " + error);
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec)
    {
        std::filesystem::remove(temp, ec);
        return Fail("Preferences: cannot replace " + file_.string() + ": " + ec.message());
    }
    return {};
}

void Preferences::Set(std::string_view key, Value value)
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end())
    {
        values_.emplace(std::string(key), std::move(value));
    }
    else
    {
        it->second = std::move(value);
    }
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    const auto* v = it != values_.end() ? std::get_if<std::int32_t>(&it->second) : nullptr;
    return v != nullptr ? *v : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    const auto* v = it != values_.end() ? std::get_if<float>(&it->second) : nullptr;
    return v != nullptr ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    const auto* v = it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return v != nullptr ? *v : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end())
    {
        values_.erase(it);
    }
}

void Preferences::DeleteAll()
{
    std::lock_guard lock(mutex_);
    values_.clear();
}

}  // namespace dm::engine::platform
