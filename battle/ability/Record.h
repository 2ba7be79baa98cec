#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem
{

class Record;
struct ClassInfo;

/// Records and values are shared: merged trees refer to the same records, so a record lives as long as
/// any tree holding it.
template <typename T>
using Ref = std::shared_ptr<T>;
/// A list of records. The list object itself may be shared by two merged trees.
template <typename T>
using RefList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;
/// A list of plain values (floats, vectors, enumeration values).
template <typename T>
using PlainList = std::shared_ptr<std::vector<T>>;

/// Content that cannot be evaluated, read or written: a bad expression, document or field.
class AbilityError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct EnumMember
{
    std::string_view name;
    std::int32_t value;
};

/// An enumeration as documents see it: members in declaration order.
struct EnumInfo
{
    std::string_view name;
    std::vector<EnumMember> members;
};

/// How a field is read, written, reset and released.
enum class FieldKind : std::uint8_t
{
    String,
    Bool,
    Int,
    Float,
    Enum,
    Vector2,
    Vector3,
    Expression,      ///< Ref<NoNameExpressionValue>, written as its text
    Record,          ///< Ref<T> of a record class
    RecordList,      ///< RefList<T> of a record class
    ExpressionList,  ///< RefList<NoNameExpressionValue>
    FloatList,
    Vector3List,
    EnumList,
};

/// One serialised field of a record class: its name, kind and accessors. This table stands in for
/// reflection: the reader, the writer, ApplyValue, ApplyTempValues and Destroy all walk it.
struct FieldInfo
{
    std::string_view name;
    FieldKind kind;
    /// The member itself; its type follows the kind (std::string*, bool*, std::int32_t*, float*,
    /// FloatVector2*, FloatVector3*, Ref<NoNameExpressionValue>*, PlainList<float>*, ...). Not used for
    /// Enum, EnumList, Record and RecordList, which go through the typed accessors below.
    void* (*address)(Record&) = nullptr;
    const EnumInfo* enumInfo = nullptr;
    const ClassInfo* (*declared)() = nullptr;
    /// Expression fields: whether a new record holds an expression here, and its text.
    bool defaultPresent = false;
    std::string defaultText;

    std::int32_t (*getEnum)(const Record&) = nullptr;
    void (*setEnum)(Record&, std::int32_t) = nullptr;

    // EnumList.
    std::size_t (*enumListSize)(const Record&) = nullptr;  ///< SIZE_MAX when there is no list
    std::int32_t (*enumListAt)(const Record&, std::size_t) = nullptr;
    void (*enumListAppend)(Record&, std::int32_t) = nullptr;  ///< creates the list when missing

    // Record.
    std::shared_ptr<Record> (*getRecord)(const Record&) = nullptr;
    /// False (and nothing stored) when the value is not of the declared class.
    bool (*setRecord)(Record&, std::shared_ptr<Record>) = nullptr;

    // RecordList and ExpressionList.
    std::size_t (*listSize)(const Record&) = nullptr;  ///< SIZE_MAX when there is no list
    std::shared_ptr<Record> (*listAt)(const Record&, std::size_t) = nullptr;
    void (*listNew)(Record&) = nullptr;
    /// False (and nothing stored) when the element is not of the declared class.
    bool (*listAppend)(Record&, std::shared_ptr<Record>) = nullptr;
    /// How many holders share the list object (0 when there is none).
    long (*listUseCount)(const Record&) = nullptr;
    void (*listDrop)(Record&) = nullptr;
};

/// A record class: short name, base, factory (none for abstract classes) and fields. Built once, never
/// changed afterwards.
struct ClassInfo
{
    using Factory = std::shared_ptr<Record> (*)();

    ClassInfo(std::string_view className, const ClassInfo* baseClass, Factory factory,
              std::vector<FieldInfo> ownFields, bool writtenAsText = false);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    std::string_view name;
    const ClassInfo* base;
    Factory make;
    /// Objects of the class are written as their text (unnamed expressions).
    bool asText;
    std::vector<FieldInfo> own;
    /// Own fields first, then the base's, up the chain: the written order.
    std::vector<const FieldInfo*> all;
    /// Every expression field of the class and its bases, in the order of `all`.
    std::vector<const FieldInfo*> expressions;

    bool IsA(const ClassInfo& other) const;
    std::string FullName() const { return "AbilitySystem." + std::string(name); }
};

/// Root of every data object of the ability format. Records are always held by shared pointers.
class Record : public std::enable_shared_from_this<Record>
{
public:
    Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    virtual ~Record() = default;

    virtual const ClassInfo& Class() const = 0;
    /// Releases what the record owns and clears its links (see DestroyFields).
    virtual void Destroy() { DestroyFields(); }

    /// Releases what the record owns, walking its field table from its own class up: strings cleared,
    /// expressions, records and lists dropped. A child record or list that another tree also holds is
    /// only dropped, never emptied, so merged trees stay intact.
    void DestroyFields();

protected:
    template <typename T>
    std::shared_ptr<T> SelfAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

/// Destroys the record when this is its only holder, then drops the reference.
void ReleaseRecord(std::shared_ptr<Record>& record);

}  // namespace AbilitySystem

/// Declares the class table of a record class.
#define DM_ABILITY_RECORD(ClassName)                         \
public:                                                      \
    static const ::AbilitySystem::ClassInfo& StaticClass();  \
    const ::AbilitySystem::ClassInfo& Class() const override \
    {                                                        \
        return StaticClass();                                \
    }
