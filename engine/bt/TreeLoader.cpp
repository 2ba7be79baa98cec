#include "engine/bt/TreeLoader.h"

#include "engine/bt/Quote.h"
#include "engine/text/SafeJson.h"

#include <map>
#include <utility>
#include <vector>

namespace dm::engine::bt
{
namespace
{

using nlohmann::json;

std::optional<json> ParseTreeJson(std::string_view text, const LoadLimits& limits, std::string& error)
{
    dm::engine::text::JsonError jsonError;
    std::optional<json> doc = dm::engine::text::ParseJson(
        text, jsonError, {.maxBytes = limits.maxBytes, .maxDepth = limits.maxJsonDepth});
    if (!doc)
    {
        error = std::move(jsonError.message);
    }
    return doc;
}

// Sub-tree names come from files: only plain relative names reach the source.
bool IsPlainName(std::string_view name)
{
    return IsPlainTreeName(name);
}

std::string_view RoleName(NodeRole role)
{
    switch (role)
    {
        case NodeRole::Action:
            return "action";
        case NodeRole::Conditional:
            return "condition";
        case NodeRole::Composite:
            return "composite";
        case NodeRole::Decorator:
            return "decorator";
    }
    return "task";
}

class Reader
{
public:
    Reader(const NodeRegistry& registry, const TreeSource& source, const LoadLimits& limits,
           const NameCheck& names, LoadError& error)
        : registry_(registry), source_(source), limits_(limits), names_(names), error_(error)
    {
    }

    /// Reads the file `name`; on success the nodes and variables are ready to take.
    bool Read(std::string_view name, std::string_view text)
    {
        files_.emplace_back(name);
        std::string parseError;
        std::optional<json> doc = ParseTreeJson(text, limits_, parseError);
        if (!doc)
        {
            return Fail("", std::move(parseError));
        }
        return ReadDocument(*doc, 1);
    }

    std::vector<TreeAsset::Node> TakeNodes() { return std::move(nodes_); }
    const VariableTable& Variables() const { return variables_; }

private:
    bool Fail(std::string_view node, std::string message)
    {
        error_ = {files_.back(), std::string(node), std::move(message)};
        return false;
    }

    bool ReadDocument(const json& doc, std::size_t depth)
    {
        if (!doc.is_object())
        {
            return Fail("", "a tree file is a JSON object");
        }
        for (const auto& [key, value] : doc.items())
        {
            if (key != "variables" && key != "root")
            {
                return Fail(key, "unknown key " + detail::Quote(key) +
                                     " (a tree file holds \"variables\" and \"root\")");
            }
        }
        if (doc.contains("variables") && !ReadVariables(doc["variables"]))
        {
            return false;
        }
        if (!doc.contains("root"))
        {
            return Fail("", "no \"root\" node");
        }
        return ReadNode(doc["root"], "root", depth);
    }

    bool ReadVariables(const json& j)
    {
        if (!j.is_object())
        {
            return Fail("variables", "expected an object of name: {\"type\": kind, \"value\": value}");
        }
        for (const auto& item : j.items())
        {
            const std::string& name = item.key();
            const json& spec = item.value();
            const std::string path = "variables." + name;
            if (name.empty())
            {
                return Fail(path, "a variable needs a name");
            }
            if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
            {
                return Fail(path, "expected {\"type\": kind, \"value\": value}");
            }
            for (const auto& [key, unused] : spec.items())
            {
                if (key != "type" && key != "value")
                {
                    return Fail(path, "unknown key " + detail::Quote(key));
                }
            }
            const auto& kindName = spec["type"].get_ref<const std::string&>();
            const std::optional<VariableKind> kind = KindFromName(kindName);
            if (!kind)
            {
                return Fail(path + ".type", "unknown kind " + detail::Quote(kindName) +
                                                " (float, int, bool, string, vector or int64)");
            }
            VariableValue value = ZeroOf(*kind);
            if (spec.contains("value"))
            {
                std::string error =
                    std::visit([&](auto& v) { return detail::ReadScalar(spec["value"], v); }, value);
                if (!error.empty())
                {
                    return Fail(path + ".value", std::move(error));
                }
            }
            // A name declared again (by an including file or an earlier sub-tree) keeps its first value.
            if (!variables_.Add(name, std::move(value)))
            {
                return Fail(path, "variable " + detail::Quote(name) + " is already declared as " +
                                      std::string(KindName(variables_.Find(name)->Kind())));
            }
        }
        return true;
    }

    bool ReadNode(const json& j, const std::string& path, std::size_t depth)
    {
        if (depth > limits_.maxDepth)
        {
            return Fail(path, "nodes nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        }
        if (nodes_.size() >= limits_.maxNodes)
        {
            return Fail(path, "more than " + std::to_string(limits_.maxNodes) + " nodes");
        }
        if (!j.is_object())
        {
            return Fail(path, "a node is a JSON object");
        }
        if (j.contains("subtree"))
        {
            return ReadSubTree(j, path, depth);
        }
        for (const auto& [key, unused] : j.items())
        {
            if (key != "type" && key != "name" && key != "fields" && key != "children")
            {
                return Fail(path, "unknown key " + detail::Quote(key) +
                                      " (a node holds \"type\", \"name\", \"fields\" and \"children\")");
            }
        }
        if (!j.contains("type") || !j["type"].is_string())
        {
            return Fail(path, "a node needs a \"type\": its class name");
        }
        const auto& className = j["type"].get_ref<const std::string&>();
        std::shared_ptr<const NodeClass> nodeClass = registry_.Find(className);
        if (!nodeClass)
        {
            return Fail(path, "unknown task class " + detail::Quote(className));
        }

        const auto index = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({nodeClass, {}, {}, {}});
        if (j.contains("name"))
        {
            if (!j["name"].is_string())
            {
                return Fail(path + ".name", "expected a string");
            }
            nodes_[index].name = j["name"].get<std::string>();
        }
        if (j.contains("fields") && !ReadFields(j["fields"], *nodeClass, path, nodes_[index].fields))
        {
            return false;
        }

        const json* children = j.contains("children") ? &j["children"] : nullptr;
        if (children && !children->is_array())
        {
            return Fail(path + ".children", "expected an array of nodes");
        }
        const std::size_t childCount = children ? children->size() : 0;
        const NodeRole role = nodeClass->Role();
        if ((role == NodeRole::Action || role == NodeRole::Conditional) && childCount > 0)
        {
            return Fail(path, className + " is " + std::string(RoleName(role)) + " and has no children");
        }
        if (role == NodeRole::Decorator && childCount != 1)
        {
            return Fail(path, className + " is a decorator and needs exactly one child, not " +
                                  std::to_string(childCount));
        }
        for (std::size_t i = 0; i < childCount; ++i)
        {
            const auto childIndex = static_cast<std::uint32_t>(nodes_.size());
            if (!ReadNode((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1))
            {
                return false;
            }
            nodes_[index].children.push_back(childIndex);
        }
        return true;
    }

    bool ReadFields(const json& j, const NodeClass& nodeClass, const std::string& path,
                    std::vector<std::pair<const FieldBinding*, json>>& out)
    {
        if (!j.is_object())
        {
            return Fail(path + ".fields", "expected an object of field: value");
        }
        std::unique_ptr<Task> probe;
        for (const auto& [name, value] : j.items())
        {
            const std::string fieldPath = path + ".fields." + name;
            const FieldBinding* field = nodeClass.FindField(name);
            if (!field)
            {
                return Fail(fieldPath, nodeClass.Name() + " has no field " + detail::Quote(name));
            }
            // Reading into a throw-away task checks the value and any binding once, here, so that
            // building a tree from the asset cannot fail.
            if (!probe)
            {
                probe = nodeClass.Create();
            }
            std::string error = field->read(*probe, value, variables_);
            if (error.empty() && !field->refersTo.empty() && names_)
            {
                // A bound name left empty may be set while the tree runs; a written one is asked about.
                const std::string named = field->text(*probe);
                if (!named.empty() || !detail::IsBindingForm(value))
                {
                    error = names_(field->refersTo, named);
                }
            }
            if (!error.empty())
            {
                return Fail(fieldPath, std::move(error));
            }
            out.emplace_back(field, value);
        }
        return true;
    }

    bool ReadSubTree(const json& j, const std::string& path, std::size_t depth)
    {
        if (j.size() != 1 || !j["subtree"].is_string())
        {
            return Fail(path, "a sub-tree node is {\"subtree\": name} and nothing else");
        }
        const auto& name = j["subtree"].get_ref<const std::string&>();
        if (!IsPlainName(name))
        {
            return Fail(path, "sub-tree name " + detail::Quote(name) + " is not a plain relative name");
        }
        for (const std::string& open : files_)
        {
            if (open == name)
            {
                std::string chain;
                for (const std::string& file : files_)
                {
                    chain += detail::Quote(file) + " -> ";
                }
                return Fail(path, "sub-tree cycle: " + chain + detail::Quote(name));
            }
        }
        const json* doc = SubTreeDocument(name, path);
        if (!doc)
        {
            return false;
        }
        const std::string includer = files_.back();
        files_.push_back(name);
        const bool read = ReadDocument(*doc, depth);
        files_.pop_back();
        if (!read)
        {
            error_.message += " (in sub-tree included at " + includer + " " + path + ")";
        }
        return read;
    }

    const json* SubTreeDocument(const std::string& name, const std::string& path)
    {
        if (auto it = parsed_.find(name); it != parsed_.end())
        {
            return &it->second;
        }
        if (!source_)
        {
            Fail(path, "sub-tree " + detail::Quote(name) + " cannot be read: the loader has no tree source");
            return nullptr;
        }
        std::optional<std::string> text = source_(name);
        if (!text)
        {
            Fail(path, "sub-tree " + detail::Quote(name) + " not found");
            return nullptr;
        }
        std::string parseError;
        std::optional<json> doc = ParseTreeJson(*text, limits_, parseError);
        if (!doc)
        {
            error_ = {name, "", parseError + " (in sub-tree included at " + files_.back() + " " + path + ")"};
            return nullptr;
        }
        return &parsed_.emplace(name, std::move(*doc)).first->second;
    }

    const NodeRegistry& registry_;
    const TreeSource& source_;
    const LoadLimits& limits_;
    const NameCheck& names_;
    LoadError& error_;
    std::vector<std::string> files_;
    std::map<std::string, json, std::less<>> parsed_;
    VariableTable variables_;
    std::vector<TreeAsset::Node> nodes_;
};

}  // namespace

TreeLoader::TreeLoader(const NodeRegistry& registry, TreeSource source, LoadLimits limits, NameCheck names)
    : registry_(registry), source_(std::move(source)), limits_(limits), names_(std::move(names))
{
}

std::shared_ptr<const TreeAsset> TreeLoader::Load(std::string_view name, LoadError& error) const
{
    std::optional<std::string> text = source_ ? source_(name) : std::nullopt;
    if (!text)
    {
        error = {std::string(name), "", "tree not found"};
        return nullptr;
    }
    return Parse(name, *text, error);
}

std::shared_ptr<const TreeAsset> TreeLoader::Parse(std::string_view name, std::string_view text,
                                                   LoadError& error) const
{
    Reader reader(registry_, source_, limits_, names_, error);
    if (!reader.Read(name, text))
    {
        return nullptr;
    }
    auto asset = std::make_shared<TreeAsset>();
    asset->name_ = std::string(name);
    asset->nodes_ = reader.TakeNodes();
    reader.Variables().ForEach([&](const Variable& v)
                               { asset->variables_.emplace_back(v.Name(), v.Value()); });
    return asset;
}

bool IsPlainTreeName(std::string_view name)
{
    if (name.empty() || name.size() > 256 || name.front() == '/')
    {
        return false;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i)
    {
        if (i < name.size())
        {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7f || c == '\\')
            {
                return false;
            }
            if (c != '/')
            {
                continue;
            }
        }
        const std::string_view segment = name.substr(start, i - start);
        if (segment.empty() || segment == "." || segment == "..")
        {
            return false;
        }
        start = i + 1;
    }
    return true;
}

}  // namespace dm::engine::bt
