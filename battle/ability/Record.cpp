/*
 * Builds the class tables that describe record fields and uses them to take record trees apart.
 * Construction resolves defaults and flattens the base chain once, so later walks need just one
 * list. Destruction is recursive: ReleaseRecord calls Destroy on a record it holds alone,
 * DestroyFields hands child records back to ReleaseRecord, and a child held elsewhere stops the
 * descent.
 */
#include "battle/ability/Record.h"

#include "battle/ability/Value.h"

namespace AbilitySystem
{

ClassInfo::ClassInfo(std::string_view className, const ClassInfo* baseClass, Factory factory,
                     std::vector<FieldInfo> ownFields, bool writtenAsText)
    : name(className), base(baseClass), make(factory), asText(writtenAsText), own(std::move(ownFields))
{
    if (make)
    {
        const std::shared_ptr<Record> prototype = make();
        for (FieldInfo& f : own)
        {
            if (f.kind == FieldKind::Expression)
            {
                const auto& e = *static_cast<std::shared_ptr<NoNameExpressionValue>*>(f.address(*prototype));
                f.defaultPresent = e != nullptr;
                f.defaultText = e ? e->ToString() : std::string();
            }
        }
    }
    for (const FieldInfo& f : own)
    {
        // Points into own, so own must not grow or be reordered after this.
        all.push_back(&f);
    }
    if (base)
    {
        all.insert(all.end(), base->all.begin(), base->all.end());
    }
    for (const FieldInfo* f : all)
    {
        if (f->kind == FieldKind::Expression)
        {
            expressions.push_back(f);
        }
    }
}

bool ClassInfo::IsA(const ClassInfo& other) const
{
    // Starting at this makes a class count as its own kind. LinearProjectile tested against
    // Projectile matches on the second step; the reverse test runs past the root and gives false.
    for (const ClassInfo* c = this; c; c = c->base)
    {
        if (c == &other)
        {
            return true;
        }
    }
    return false;
}

void ReleaseRecord(std::shared_ptr<Record>& record)
{
    if (record && record.use_count() == 1)
    {
        // Destroy has to come before the reset, while this reference keeps the record alive and
        // shared_from_this still works inside an override.
        record->Destroy();
    }
    record.reset();
}

void Record::DestroyFields()
{
    for (const FieldInfo* f : Class().all)
    {
        switch (f->kind)
        {
            case FieldKind::String:
                static_cast<std::string*>(f->address(*this))->clear();
                break;
            case FieldKind::Expression:
            {
                auto& e = *static_cast<std::shared_ptr<NoNameExpressionValue>*>(f->address(*this));
                // Moving empties the field and leaves held as the sole reference to an unshared
                // expression; a copy would raise the count to 2 and skip its Destroy.
                std::shared_ptr<Record> held = std::move(e);
                ReleaseRecord(held);
                break;
            }
            case FieldKind::Record:
            {
                std::shared_ptr<Record> held = f->getRecord(*this);
                f->setRecord(*this, nullptr);
                ReleaseRecord(held);
                break;
            }
            case FieldKind::RecordList:
            case FieldKind::ExpressionList:
            {
                // A count of 0 is caught here too, so listSize below cannot pass its SIZE_MAX
                // marker to reserve.
                if (f->listUseCount(*this) != 1)
                {
                    f->listDrop(*this);  // shared with another tree, or none
                    break;
                }
                std::vector<std::shared_ptr<Record>> items;
                const std::size_t n = f->listSize(*this);
                items.reserve(n);
                for (std::size_t i = 0; i < n; ++i)
                {
                    items.push_back(f->listAt(*this, i));
                }
                // Dropping the list first leaves items as the holder, so an unshared record counts
                // 1. A record listed twice counts 2 at its first entry, which is merely released,
                // and 1 at the second, which destroys it.
                f->listDrop(*this);
                for (auto& item : items)
                {
                    ReleaseRecord(item);
                }
                break;
            }
            case FieldKind::FloatList:
            case FieldKind::Vector3List:
            case FieldKind::EnumList:
                f->listDrop(*this);
                break;
            default:
                break;
        }
    }
}

}  // namespace AbilitySystem
