/*
 * Converts one protocol message body between hex bytes and JSON, with the message class chosen by
 * numeric id. The runner creates a message through NewMessage, then either Decode merges hex bytes
 * into it and prints its JSON, or Encode merges JSON into it and prints its bytes. Both return the
 * exit code: 2 for text that cannot be parsed, 1 for content the message refuses or strings that
 * are not UTF-8, 0 for success. Results go to out and complaints to err, so the output can be
 * piped on its own.
 */
#include "app/cli/MsgDumpCommand.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"
#include "engine/text/Utf8.h"

#include "protocol/runtime/IJsonMergeable.h"
#include "protocol/runtime/MessageBytes.h"
#include "protocol/runtime/MessageCreator.h"

#include "app/host/HotvmMgr.h"
#include "app/host/ModuleFile.h"

#include "generated/protocol/MessageFactory.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dm::app
{
namespace
{

// Filled by the option parser and shared with the runner; an empty json is what selects decoding.
struct Options
{
    int id = 0;
    std::string hex;
    std::string json;
    std::string module = DM_LOBBY_MODULE_FILE;
};

// Ids 144 to 637 are the lobby's, but for the core's own among them.
bool IsLobbyId(int32_t id)
{
    // With the exceptions taken out, 215 and 252 are lobby ids while 216, 251 and 305 are not.
    return id >= 144 && id <= 637 && !(id >= 216 && id <= 251) && id != 305 && id != 411 && id != 412;
}

// The lobby's messages live in the lobby module: it is verified and loaded only when the core does not
// make the id itself.
std::shared_ptr<Quillmere::Protocol::IMessage> NewMessage(int32_t id, const std::string& module,
                                                          std::string& note)
{
    if (auto core = Quillmere::Protocol::MessageFactory::CreateMessage(id, nullptr))
    {
        return core;
    }
    // Leaves note empty, so the caller's message ends right after the id.
    if (!IsLobbyId(id))
    {
        return nullptr;
    }
    const engine::text::FileBytes bytes =
        engine::text::ReadFileBytes(module, host::ModuleFile::kMaxFileBytes);
    if (!bytes)
    {
        // The note brings its own leading space and brackets, because the caller appends it
        // directly to the id.
        note = " (the lobby module cannot be read: " + bytes.error + ")";
        return nullptr;
    }
    const auto loaded = HotvmMgr::LoadModule(bytes.bytes);
    if (!loaded.module)
    {
        note = " (" + loaded.error + ")";
        return nullptr;
    }
    // The cast fixes the type stored in the std::any as plain int. A null result is reported by
    // the caller like any other id without a class.
    return HotvmMgr::InvokeStatic<std::shared_ptr<Quillmere::Protocol::IMessage>>(
        "Quillmere.Protocol.ILMessageFactory", "CreateMessage", std::any(static_cast<int>(id)));
}

// Hex digits, optionally separated by spaces, colons or commas; none on a bad digit or odd count.
std::optional<std::vector<uint8_t>> ParseHex(const std::string& text, std::string& error)
{
    std::vector<uint8_t> bytes;
    // The high digit waiting for its partner, or -1 between bytes. For "0A ff" the 0 waits, A
    // completes 0 * 16 + 10 = 10, then the two f digits give 255.
    int pending = -1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Separators leave pending alone, so they may even split a byte: "0 A" reads the same as
        // "0A".
        if (c == ' ' || c == ':' || c == ',')
        {
            continue;
        }
        // The cast is needed because the ctype functions are undefined for negative char values,
        // which bytes above 127 can be.
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
        {
            // Counted from 1 for the reader: in "0G" the bad digit is character 2.
            error = "not a hex digit at character " + std::to_string(i + 1);
            return std::nullopt;
        }
        const int digit = std::isdigit(static_cast<unsigned char>(c)) != 0
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        if (pending < 0)
        {
            pending = digit;
        }
        else
        {
            bytes.push_back(static_cast<uint8_t>(pending * 16 + digit));
            pending = -1;
        }
    }
    if (pending >= 0)
    {
        error = "odd number of hex digits";
        return std::nullopt;
    }
    // Empty text gets here with no bytes, which is an empty body and not an error.
    return bytes;
}

// Walks the text sequence by sequence and stops at the first malformed one; empty text passes.
bool IsUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size();)
    {
        const auto step = engine::text::NextUtf8(p + at, text.size() - at);
        if (!step.wellFormed)
        {
            return false;
        }
        // The loop relies on a well-formed step having a length above zero.
        at += step.length;
    }
    return true;
}

// The fields ("Name", "Items[2].Title") whose strings are not UTF-8, in the order shown.
void NotUtf8(const nlohmann::ordered_json& value, const std::string& at, std::vector<std::string>& found)
{
    if (value.is_string())
    {
        if (!IsUtf8(value.get_ref<const std::string&>()))
        {
            // A bare string at the top has no path to print.
            found.push_back(at.empty() ? "(the message)" : at);
        }
    }
    else if (value.is_object())
    {
        for (const auto& [key, member] : value.items())
        {
            // The dot goes only between names, so the path grows from "Items" to "Items[2]" to
            // "Items[2].Title".
            NotUtf8(member, at.empty() ? key : at + "." + key, found);
        }
    }
    else if (value.is_array())
    {
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            NotUtf8(value[i], at + "[" + std::to_string(i) + "]", found);
        }
    }
}

// Prints the JSON even when some strings are broken; only bad hex or a failed merge stops it
// before any output.
int Decode(const Options& options, Quillmere::Protocol::IMessage& message, std::ostream& out,
           std::ostream& err)
{
    std::string error;
    const auto bytes = ParseHex(options.hex, error);
    if (!bytes)
    {
        err << "msg-dump: --hex: " << error << '\n';
        return 2;
    }
    // A set result is the failure; the offset counts bytes of the parsed body, not characters of
    // the hex text.
    if (const auto failure = Quillmere::Protocol::MergeFromBytes(message, *bytes))
    {
        err << "msg-dump: id " << options.id << ": " << failure->what << " at byte " << failure->offset
            << " of " << bytes->size() << '\n';
        return 1;
    }
    const auto json = message.GetJson();
    // A text field must be UTF-8; one that is not is shown replaced, and said.
    out << (json.is_null() ? std::string("{}")
                           : json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
        << '\n';
    // The dump above replaces bad bytes without saying so, so the untouched json is searched for
    // the fields to name.
    std::vector<std::string> broken;
    NotUtf8(json, "", broken);
    for (const std::string& field : broken)
    {
        err << "msg-dump: id " << options.id << ": the string field " << field
            << " is not valid UTF-8 (shown with U+FFFD)\n";
    }
    return broken.empty() ? 0 : 1;
}

// The counterpart of Decode; its output can be given back to --hex, as ParseHex skips the spaces.
int Encode(const Options& options, Quillmere::Protocol::IMessage& message, std::ostream& out,
           std::ostream& err)
{
    engine::text::JsonError failure;
    const auto parsed = engine::text::ParseOrderedJson(options.json, failure);
    if (!parsed)
    {
        err << "msg-dump: --encode: not valid JSON: " << failure.message << '\n';
        return 2;
    }
    const nlohmann::ordered_json& json = *parsed;
    // Filling from JSON is a separate interface, asked for by a cast. Null means this class lacks
    // it, and the || below then never reaches the call.
    auto* input = dynamic_cast<Quillmere::Protocol::IJsonMergeable*>(&message);
    std::string error;
    if (input == nullptr || !input->MergeFromJson(json, error))
    {
        err << "msg-dump: id " << options.id << ": " << (input == nullptr ? "no JSON form" : error) << '\n';
        return 1;
    }
    const auto bytes = Quillmere::Protocol::ToBytes(message);
    std::string hex;
    char buffer[4];
    for (uint8_t b : bytes)
    {
        // Padded to two digits, so 10 becomes "0A"; an unpadded digit would shift the pairs when
        // read back.
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        hex += hex.empty() ? "" : " ";
        hex += buffer;
    }
    out << hex << '\n';
    return 0;
}

}  // namespace

Subcommand MsgDumpCommand()
{
    return {"msg-dump", "Decode a message body to JSON, or encode JSON to a body, by message id",
            [](CLI::App& command) -> std::function<int(std::ostream&, std::ostream&)>
            {
                auto options = std::make_shared<Options>();
                command.add_option("--id", options->id, "message id")->required();
                auto* hex =
                    command.add_option("--hex", options->hex, "body bytes in hex, without the id prefix");
                auto* json = command.add_option("--encode", options->json, "the message as JSON");
                // A run works in one direction only, so the parser refuses both bodies together.
                hex->excludes(json);
                json->excludes(hex);
                command.add_option("--module", options->module, "the signed lobby module, for lobby ids")
                    ->check(InputFile())
                    ->capture_default_str();
                // Leaves room for the id, one body and the optional --module.
                command.require_option(2, 3);
                return [options](std::ostream& out, std::ostream& err)
                {
                    std::string note;
                    auto message = NewMessage(options->id, options->module, note);
                    if (message == nullptr)
                    {
                        err << "msg-dump: no message class has id " << options->id << note << '\n';
                        return 1;
                    }
                    return options->json.empty() ? Decode(*options, *message, out, err)
                                                 : Encode(*options, *message, out, err);
                };
            }};
}

}  // namespace dm::app
