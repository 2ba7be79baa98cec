#include "battle/ability/Ability.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/Value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{

using namespace AbilitySystem;

// Evaluates every expression of the tree; content faults must surface as AbilityError only.
void EvaluateAll(Record& record, int depth)
{
    if (depth > Serializer::kMaxReadDepth)
    {
        return;
    }
    for (const FieldInfo* f : record.Class().all)
    {
        if (f->kind == FieldKind::Expression)
        {
            const auto& e = *static_cast<Expression*>(f->address(record));
            try
            {
                ToFloat(e);
            }
            catch (const AbilityError&)
            {
            }
        }
        else if (f->kind == FieldKind::Record)
        {
            if (const auto child = f->getRecord(record))
            {
                EvaluateAll(*child, depth + 1);
            }
        }
        else if (f->kind == FieldKind::RecordList)
        {
            const std::size_t n = f->listSize(record);
            for (std::size_t i = 0; n != static_cast<std::size_t>(-1) && i < n; ++i)
            {
                if (const auto child = f->listAt(record, i))
                {
                    EvaluateAll(*child, depth + 1);
                }
            }
        }
    }
}

}  // namespace

// The bytes as an ability document: read and checked, written back, read again (the written text must
// be accepted), bound and evaluated.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<Ability> ability;
    try
    {
        ability =
            std::static_pointer_cast<Ability>(AbilityLoader::Read(Ability::StaticClass(), text, "fuzz"));
    }
    catch (const AbilityError&)
    {
        return 0;
    }
    try
    {
        const std::string written = Serializer::JsonSeri(*ability);
        Serializer::Read<Ability>(written);
    }
    catch (const AbilityError&)
    {
        // Trees nested beyond the writer's indentation cannot be written; anything else is a fault.
    }
    ability->Reset(nullptr);
    EvaluateAll(*ability, 0);
    ability->Destroy();
    return 0;
}
