/*
 * Answers a role's requests about parts, treasures, treasure plans and the daily raid from SQLite
 * tables. AddPartAnswers binds the request types to handlers, which take the role from the
 * session, check the request against context.data, pay or grant through context.state and return a
 * Reply. Slot, PlanRow and Raid carry one row from loading through change to saving. EnsurePlans
 * and RaidOf create or renew rows as they load, so even a plain query may write. FillPartsAndPlan
 * and GrantTreasure stand outside the unnamed namespace so that other sources can call them.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// Seats are numbered from 1 to this count, and FillPartsAndPlan sends every one of them, filled or
// not.
constexpr std::int32_t kSeats = 6;
// Tied to the slot1 to slot5 columns: PlansOf and SavePlan count columns and parameters from it,
// so a change here needs both SQL texts and the position of in_use changed too.
constexpr std::int32_t kPlanSlots = 5;
constexpr std::int32_t kPlanNameShortest = 2;
constexpr std::int32_t kPlanNameLongest = 12;

// Operations of a plan request.
constexpr std::int32_t kAdd = 1;
constexpr std::int32_t kAmend = 2;
constexpr std::int32_t kEmpty = 3;
constexpr std::int32_t kCut = 4;

bool IsSeat(std::int32_t seat)
{
    return seat >= 1 && seat <= kSeats;
}

// The defaults describe a seat with no row yet: level 1 and no part, with 0 standing for none.
struct Slot
{
    std::int32_t level = 1;
    std::int64_t partId = 0;
};

// A missing row is not an error; it yields the defaults, so no rows have to be made for a new
// role.
Slot SlotOf(sqlite3* db, std::int64_t roleId, std::int32_t seat)
{
    Statement find(db, "SELECT level, part_id FROM part_slots WHERE role_id = ?1 AND seat = ?2");
    find.Bind(1, roleId).Bind(2, seat);
    return find.Step() ? Slot{static_cast<std::int32_t>(find.Int(0)), find.Int(1)} : Slot{};
}

// Inserts the seat's first row or overwrites both columns of the existing one. Callers must
// therefore load the slot first and change only their own field, or they would wipe the other.
void SetSlot(sqlite3* db, std::int64_t roleId, std::int32_t seat, const Slot& slot)
{
    Statement set(db,
                  "INSERT INTO part_slots (role_id, seat, level, part_id) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (role_id, seat) DO UPDATE SET level = ?3, part_id = ?4");
    set.Bind(1, roleId).Bind(2, seat).Bind(3, slot.level).Bind(4, slot.partId).Run();
}

void FillSlot(Msg::SubRolePartSlotInfo& info, std::int32_t seat, const Slot& slot)
{
    info.SetSlotModelID(seat);
    info.SetSlotLevel(slot.level);
    info.SetPartID(slot.partId);
}

/// The model of a part the role owns, or 0.
std::int32_t PartModel(sqlite3* db, std::int64_t roleId, std::int64_t partId)
{
    Statement find(db, "SELECT model_id FROM parts WHERE role_id = ?1 AND part_id = ?2");
    find.Bind(1, roleId).Bind(2, partId);
    return find.Step() ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

// Takes the costs one after another and notes each change in rewards. If the second item is short,
// the first has already been taken, so a caller must answer false with a refusal and must not go
// on to deliver what was being bought.
bool Pay(AnswerContext& context, const CostRow& cost, Msg::SubRewards& rewards)
{
    for (std::size_t i = 0; i < cost.itemIds.size(); ++i)
    {
        // The count is widened before the sign is turned, so the negation is done in 64 bits.
        if (!context.state.Change(context.session.roleId, cost.itemIds[i],
                                  -static_cast<std::int64_t>(cost.itemNums[i]), &rewards))
        {
            return false;
        }
    }
    return true;
}

Answer PartList(const Msg::GCxGetRolePartRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRolePartResponse>();
    Statement all(context.state.Db(),
                  "SELECT part_id, model_id FROM parts WHERE role_id = ?1 ORDER BY part_id");
    all.Bind(1, context.session.roleId);
    while (all.Step())
    {
        Msg::SubPartInfo part;
        part.SetPartID(all.Int(0));
        part.SetModelID(static_cast<std::int32_t>(all.Int(1)));
        answer->PartInfos().push_back(std::move(part));
    }
    return Reply(256, std::move(answer));
}

// Puts owned parts into seats, several in one request. A part fits only the seat equal to its
// row's position, so one part cannot end up in two seats. If a seat is named twice, the later part
// stays and the answer lists both steps.
Answer Equip(const Msg::GCxRoleEquipPartRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 262;
    sqlite3* db = context.state.Db();
    const std::int64_t roleId = context.session.roleId;
    auto answer = std::make_unique<Msg::GCxRoleEquipPartReponse>();
    // There are six seats, so a request with seven targets is refused before any of them is looked
    // up.
    if (request.TargetInfos().empty() || request.TargetInfos().size() > kSeats)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    for (const auto& target : request.TargetInfos())
    {
        const std::int32_t model = PartModel(db, roleId, target.RolePartId());
        const PartRow* row = context.data.Part(model);
        if (!IsSeat(target.SlotModelId()) || row == nullptr || row->position != target.SlotModelId())
        {
            // Targets before this one may have been written and collected already. A new response
            // is sent so that the refusal does not list their slots.
            return Reply(kAnswer, std::make_unique<Msg::GCxRoleEquipPartReponse>(), ResultCode::BadValue);
        }
        // Loaded before it is saved so that the seat keeps its level: a level 4 seat stays at
        // level 4 when its part is changed.
        Slot slot = SlotOf(db, roleId, target.SlotModelId());
        slot.partId = target.RolePartId();
        SetSlot(db, roleId, target.SlotModelId(), slot);
        Msg::SubRolePartSlotInfo info;
        FillSlot(info, target.SlotModelId(), slot);
        answer->ChangeSlotInfos().push_back(std::move(info));
    }
    return Reply(kAnswer, std::move(answer));
}

// Raises a seat's level by one for the price in the tables. The level belongs to the seat, so an
// empty seat can be raised as well.
Answer SlotUpgrade(const Msg::GCxRolePartSlotUpgradeRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 264;
    const std::int32_t seat = request.SlotModelId();
    if (!IsSeat(seat))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRolePartSlotUpgradeReponse>(), ResultCode::BadValue);
    }
    sqlite3* db = context.state.Db();
    Slot slot = SlotOf(db, context.session.roleId, seat);
    // The price is looked up by the level to be reached: a seat without a row is at level 1 and
    // needs the cost of level 2. Having no such cost is what marks the highest level.
    const CostRow* cost = context.data.SlotCost(seat, slot.level + 1);
    if (cost == nullptr)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRolePartSlotUpgradeReponse>(),
                     ResultCode::LimitReached);
    }
    auto answer = std::make_unique<Msg::GCxRolePartSlotUpgradeReponse>();
    // Pay writes into this answer even when it fails halfway, which is why the refusal uses a new
    // response. The level goes up only after the whole price is paid.
    if (!Pay(context, *cost, answer->MutableSubRewards()))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRolePartSlotUpgradeReponse>(), ResultCode::NotEnough);
    }
    ++slot.level;
    SetSlot(db, context.session.roleId, seat, slot);
    auto info = std::make_unique<Msg::SubRolePartSlotInfo>();
    FillSlot(*info, seat, slot);
    answer->SetUpdateSlotInfo(std::move(info));
    return Reply(kAnswer, std::move(answer));
}

// Breaks up owned parts for the items their rows yield. Deleted parts and gained items are
// gathered in the same rewards, so the client learns of both from one answer.
Answer Resolve(const Msg::GCxResolveRolePartRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 260;
    sqlite3* db = context.state.Db();
    const std::int64_t roleId = context.session.roleId;
    auto answer = std::make_unique<Msg::GCxResolveRolePartReponse>();
    // The reference points into the response object, not the pointer, and is used only while
    // answer still holds it.
    auto& rewards = answer->MutableSubRewards();
    // A copy is sorted to bring equal ids together: 5, 3, 5 becomes 3, 5, 5 and the pair is found.
    // The loop below still follows the order of the request.
    std::vector<std::int64_t> ids = request.RolePartId();
    std::sort(ids.begin(), ids.end());
    if (ids.empty() || std::adjacent_find(ids.begin(), ids.end()) != ids.end())
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxResolveRolePartReponse>(), ResultCode::BadValue);
    }
    for (std::int64_t id : request.RolePartId())
    {
        const PartRow* row = context.data.Part(PartModel(db, roleId, id));
        // A worn part is refused because deleting it would leave its seat pointing at a part that
        // no longer exists.
        Statement worn(db, "SELECT 1 FROM part_slots WHERE role_id = ?1 AND part_id = ?2");
        worn.Bind(1, roleId).Bind(2, id);
        if (row == nullptr || worn.Step())
        {
            // Unknown, not the role's, or worn: nothing of the request happens.
            return Reply(kAnswer, std::make_unique<Msg::GCxResolveRolePartReponse>(), ResultCode::BadValue);
        }
        Statement gone(db, "DELETE FROM parts WHERE role_id = ?1 AND part_id = ?2");
        gone.Bind(1, roleId).Bind(2, id).Run();
        Msg::SubPartInfo deleted;
        deleted.SetPartID(id);
        // The row comes from context.data, not from the parts table, so it can still be read after
        // the delete.
        deleted.SetModelID(row->id);
        deleted.SetIsDelete(true);
        rewards.Parts().push_back(std::move(deleted));
        for (std::size_t i = 0; i < row->yieldIds.size(); ++i)
        {
            if (!context.state.Change(roleId, row->yieldIds[i], row->yieldNums[i], &rewards))
            {
                return Reply(kAnswer, std::make_unique<Msg::GCxResolveRolePartReponse>(),
                             ResultCode::UnknownThing);
            }
        }
    }
    return Reply(kAnswer, std::move(answer));
}

// Treasures.

struct PlanRow
{
    // 0 means not stored yet; SavePlan then inserts the plan and fills in the real id.
    std::int64_t id = 0;
    std::int32_t model = 0;
    std::string name;
    // Treasure models by position, with 0 for an empty slot. Index 0 here is treasure index 1 in
    // the messages.
    std::array<std::int32_t, kPlanSlots> slots{};
    bool inUse = false;
};

std::vector<PlanRow> PlansOf(sqlite3* db, std::int64_t roleId)
{
    std::vector<PlanRow> plans;
    Statement all(
        db,
        "SELECT plan_id, model_id, name, slot1, slot2, slot3, slot4, slot5, in_use FROM treasure_plans "
        "WHERE role_id = ?1 ORDER BY model_id");
    all.Bind(1, roleId);
    while (all.Step())
    {
        PlanRow plan{all.Int(0), static_cast<std::int32_t>(all.Int(1)), all.Text(2), {}, all.Int(8) != 0};
        for (int i = 0; i < kPlanSlots; ++i)
        {
            // Columns 0 to 2 are id, model and name, so the slots are columns 3 to 7 and in_use is
            // column 8. The order of the SELECT must stay in step with this.
            plan.slots[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(all.Int(3 + i));
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

// Stores the whole plan. A new plan is first inserted with its role and model only, then the
// update shared with existing plans writes the rest. The plan is taken by reference because
// callers need the id it receives here.
void SavePlan(sqlite3* db, std::int64_t roleId, PlanRow& plan)
{
    if (plan.id == 0)
    {
        Statement add(db, "INSERT INTO treasure_plans (role_id, model_id) VALUES (?1, ?2)");
        add.Bind(1, roleId).Bind(2, plan.model).Run();
        // Must directly follow the insert, since another insert on this connection would change
        // the value.
        Statement id(db, "SELECT last_insert_rowid()");
        id.Step();
        plan.id = id.Int(0);
    }
    Statement set(db,
                  "UPDATE treasure_plans SET name = ?2, slot1 = ?3, slot2 = ?4, slot3 = ?5, slot4 = ?6, "
                  "slot5 = ?7, in_use = ?8 WHERE plan_id = ?1");
    set.Bind(1, plan.id).Bind(2, plan.name);
    for (int i = 0; i < kPlanSlots; ++i)
    {
        // Parameter 1 is the plan id and 2 the name, so the five slots take 3 to 7 and in_use
        // takes 8.
        set.Bind(3 + i, plan.slots[static_cast<std::size_t>(i)]);
    }
    set.Bind(8, plan.inUse ? 1 : 0).Run();
}

/// The role's plans; a role always has its first plan, in use, from its first ask on.
std::vector<PlanRow> EnsurePlans(sqlite3* db, std::int64_t roleId)
{
    auto plans = PlansOf(db, roleId);
    if (plans.empty())
    {
        PlanRow first;
        first.model = 1;
        first.inUse = true;
        // Saved before it is copied into the list, so that the copy carries its new id and not 0.
        SavePlan(db, roleId, first);
        plans.push_back(first);
    }
    return plans;
}

void FillPlan(Msg::SubTreasurePlanInfo& info, const PlanRow& plan)
{
    info.SetTreasurePlanID(plan.id);
    info.SetTreasurePlanModelId(plan.model);
    info.SetTreasureName(plan.name);
    // All five slots are sent, the empty ones with model 0, so the client can replace its picture
    // of the plan entirely.
    for (int i = 0; i < kPlanSlots; ++i)
    {
        Msg::SubRoleTreasureInfo slot;
        slot.SetTreasureIndex(i + 1);
        slot.SetTreasureModelId(plan.slots[static_cast<std::size_t>(i)]);
        info.RoleTreasureInfos().push_back(std::move(slot));
    }
}

/// The star of an owned treasure, or 0.
std::int32_t StarOf(sqlite3* db, std::int64_t roleId, std::int32_t model)
{
    // Because 0 doubles as not owned, a stored star has to be above 0 for the treasure to count as
    // the role's.
    Statement find(db, "SELECT star FROM treasures WHERE role_id = ?1 AND model_id = ?2");
    find.Bind(1, roleId).Bind(2, model);
    return find.Step() ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

/// A plan name the player typed: 2 to 12 characters (a character past ASCII counts two), not blank,
/// no control characters and no markup.
bool NameAllowed(const std::string& name)
{
    int weight = 0;
    bool visible = false;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // The cast matters where char is signed: bytes of 0x80 and up would be negative there and
        // fall under the control character test.
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7f || byte == '<' || byte == '>')
        {
            return false;
        }
        if ((byte & 0xc0) == 0x80)
        {
            continue;  // a continuation byte of the character already counted
        }
        // Counted once at the lead byte, whatever the length of the character. Six characters past
        // ASCII weigh 12 and pass, a seventh makes 14 and fails, and a single one weighs 2 and is
        // long enough.
        weight += byte < 0x80 ? 1 : 2;
        visible = visible || byte != ' ';
        if (weight > kPlanNameLongest)
        {
            return false;
        }
    }
    // Three spaces have weight enough but nothing visible, so they are refused.
    return visible && weight >= kPlanNameShortest;
}

Answer TreasureList(const Msg::GCxGetRoleTreasureRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRoleTreasureResponse>();
    Statement all(
        context.state.Db(),
        "SELECT treasure_id, model_id, star FROM treasures WHERE role_id = ?1 ORDER BY treasure_id");
    all.Bind(1, context.session.roleId);
    while (all.Step())
    {
        Msg::SubTreasureInfo treasure;
        treasure.SetTreasureID(all.Int(0));
        treasure.SetTreasureModelID(static_cast<std::int32_t>(all.Int(1)));
        treasure.SetTreasureStarLevel(static_cast<std::int32_t>(all.Int(2)));
        answer->TreasureInfos().push_back(std::move(treasure));
    }
    return Reply(273, std::move(answer));
}

// The owned treasure as the client gets it.
Msg::SubTreasureInfo TreasureInfo(sqlite3* db, std::int64_t roleId, std::int32_t model, std::int32_t star)
{
    Statement id(db, "SELECT treasure_id FROM treasures WHERE role_id = ?1 AND model_id = ?2");
    id.Bind(1, roleId).Bind(2, model);
    // The result of the step is not looked at: callers must make sure that the role owns the
    // treasure, as StarUpgrade and GrantTreasure do by calling this after the row exists.
    id.Step();
    Msg::SubTreasureInfo treasure;
    treasure.SetTreasureID(id.Int(0));
    treasure.SetTreasureModelID(model);
    treasure.SetTreasureStarLevel(star);
    return treasure;
}

// Serves two cases with one request: a treasure not owned yet is made at its initial star for the
// synthesis cost, and an owned one rises by one star for that star's cost.
Answer StarUpgrade(const Msg::GCxRoleTreasureStarUpgradeRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 274;
    sqlite3* db = context.state.Db();
    const std::int64_t roleId = context.session.roleId;
    const TreasureRow* row = context.data.Treasure(request.TreasureModelID());
    if (row == nullptr)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRoleTreasureStarUpgradeReponse>(),
                     ResultCode::UnknownThing);
    }
    const std::int32_t star = StarOf(db, roleId, row->id);
    // An owned treasure at star 3 aims for 4 and pays the cost listed for 4; at star 0 the target
    // is the initial star, not 1.
    const std::int32_t next = star == 0 ? row->initialStar : star + 1;
    const CostRow* cost = star == 0 ? &row->synthesis : context.data.StarCost(row->id, next);
    if (next > row->maxStar || cost == nullptr)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRoleTreasureStarUpgradeReponse>(),
                     ResultCode::LimitReached);
    }
    auto answer = std::make_unique<Msg::GCxRoleTreasureStarUpgradeReponse>();
    auto& rewards = answer->MutableSubRewards();
    if (!Pay(context, *cost, rewards))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRoleTreasureStarUpgradeReponse>(),
                     ResultCode::NotEnough);
    }
    if (star == 0)
    {
        // Works only while the treasure is still missing from the store: for an owned one
        // GrantTreasure hands out the synthesis items instead.
        GrantTreasure(context, *row, rewards);
        return Reply(kAnswer, std::move(answer));
    }
    Statement set(db, "UPDATE treasures SET star = ?3 WHERE role_id = ?1 AND model_id = ?2");
    set.Bind(1, roleId).Bind(2, row->id).Bind(3, next).Run();
    rewards.Treasures().push_back(TreasureInfo(db, roleId, row->id, next));
    return Reply(kAnswer, std::move(answer));
}

Answer PlanList(const Msg::GCxGetRoleTreasurePlanRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRoleTreasurePlanReponse>();
    for (const PlanRow& plan : EnsurePlans(context.state.Db(), context.session.roleId))
    {
        Msg::SubTreasurePlanInfo info;
        FillPlan(info, plan);
        answer->TreasurePlans().push_back(std::move(info));
    }
    return Reply(278, std::move(answer));
}

// Adds, edits, empties or switches a treasure plan and answers with the plan concerned. Edits are
// made on the loaded copies, and each refusal comes before the operation's first save, so a
// refused operation leaves the stored plans as EnsurePlans returned them.
Answer ChangePlan(const Msg::GCxRoleOperationTreasurePlanRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 280;
    const auto refuse = [](std::int32_t code)
    { return Reply(kAnswer, std::make_unique<Msg::GCxRoleOperationTreasurePlanReponse>(), code); };
    sqlite3* db = context.state.Db();
    const std::int64_t roleId = context.session.roleId;
    auto plans = EnsurePlans(db, roleId);
    const auto byId = [&plans](std::int64_t id)
    { return std::find_if(plans.begin(), plans.end(), [id](const PlanRow& p) { return p.id == id; }); };
    const auto current = std::find_if(plans.begin(), plans.end(), [](const PlanRow& p) { return p.inUse; });
    PlanRow* changed = nullptr;
    switch (request.OperationType())
    {
        case kAdd:
        {
            const std::int32_t model = request.TreasurePlanModelId();
            const bool taken = std::any_of(plans.begin(), plans.end(),
                                           [model](const PlanRow& p) { return p.model == model; });
            // Plan models run from 1 to the table's limit, and a role has at most one plan of
            // each.
            if (model < 1 || model > context.data.MaxTreasurePlans() || taken)
            {
                return refuse(ResultCode::BadValue);
            }
            // The new plan becomes the one in use, so the mark is first taken off all others and
            // saved.
            for (PlanRow& plan : plans)
            {
                plan.inUse = false;
                SavePlan(db, roleId, plan);
            }
            plans.push_back(PlanRow{0, model, "", {}, true});
            // Taken after the push, because growing the vector may move its elements. The id is
            // still 0 here; the save after the switch inserts the plan and sets it.
            changed = &plans.back();
            break;
        }
        case kAmend:
        case kEmpty:
        {
            const auto plan = byId(request.TreasurePlanID());
            // Only the plan in use can be edited or emptied; another one has to be switched to
            // first. The end test comes first so that an unknown id is refused even if no plan is
            // in use.
            if (plan == plans.end() || plan != current)
            {
                return refuse(ResultCode::BadValue);
            }
            if (request.OperationType() == kEmpty)
            {
                plan->slots.fill(0);
            }
            else if (!request.TreasureName().empty())
            {
                if (!NameAllowed(request.TreasureName()))
                {
                    return refuse(ResultCode::BadValue);
                }
                // A request does one thing: if it carries a name, a slot change sent along with it
                // is not applied.
                plan->name = request.TreasureName();
            }
            else if (const auto* change = request.ChangeTreasure())
            {
                const std::int32_t index = change->TreasureIndex();
                const std::int32_t model = change->TreasureModelId();
                // Model 0 asks to clear the slot and needs no ownership; any other model must be a
                // treasure the role has.
                if (index < 1 || index > kPlanSlots || (model != 0 && StarOf(db, roleId, model) == 0))
                {
                    return refuse(ResultCode::BadValue);
                }
                // A treasure sits in one slot of a plan at a time: putting it elsewhere moves it.
                std::replace(plan->slots.begin(), plan->slots.end(), model == 0 ? -1 : model, 0);
                // With slots 7, 0, 9, 0, 0, putting 7 at index 3 first clears the old 7 and then
                // overwrites the 9, giving 0, 0, 7, 0, 0. For model 0 the replacement looks for
                // -1, so only the named slot is cleared.
                plan->slots[static_cast<std::size_t>(index - 1)] = model;
            }
            else
            {
                return refuse(ResultCode::BadValue);
            }
            changed = &*plan;
            break;
        }
        case kCut:
        {
            const auto plan = byId(request.TreasurePlanID());
            if (plan == plans.end())
            {
                return refuse(ResultCode::BadValue);
            }
            for (PlanRow& other : plans)
            {
                // Setting the mark on every plan, not just the chosen one, leaves exactly one plan
                // in use.
                other.inUse = other.id == plan->id;
                SavePlan(db, roleId, other);
            }
            changed = &*plan;
            break;
        }
        default:
            return refuse(ResultCode::BadValue);
    }
    SavePlan(db, roleId, *changed);
    auto answer = std::make_unique<Msg::GCxRoleOperationTreasurePlanReponse>();
    auto info = std::make_unique<Msg::SubTreasurePlanInfo>();
    FillPlan(*info, *changed);
    answer->SetLatestPlans(std::move(info));
    return Reply(kAnswer, std::move(answer));
}

// The raid's day: three fights, up to the table's daily limit more bought at 50 diamonds each; the counts
// reset at UTC midnight. The store keeps the purchases made; the answers name the purchases left.
constexpr std::int32_t kRaidFights = 3;
constexpr std::int32_t kDiamonds = 86;
constexpr std::int32_t kRaidBuyPrice = 50;
constexpr std::int64_t kDayMs = 86'400'000;

// The defaults serve a role without a row. With resetAt at 0, RaidOf sees the day as over and
// stores the first row at once.
struct Raid
{
    std::int32_t fights = kRaidFights;
    std::int32_t buyTimes = 0;
    std::int64_t maxDamage = 0;
    std::int64_t lastDamage = 0;
    std::int64_t resetAt = 0;
};

void SaveRaid(sqlite3* db, std::int64_t roleId, const Raid& raid)
{
    Statement set(db,
                  "INSERT INTO treasure_raid (role_id, fights, buy_times, max_damage, last_damage, reset_at) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (role_id) DO UPDATE SET fights = ?2, "
                  "buy_times = ?3, max_damage = ?4, last_damage = ?5, reset_at = ?6");
    set.Bind(1, roleId).Bind(2, raid.fights).Bind(3, raid.buyTimes).Bind(4, raid.maxDamage);
    set.Bind(5, raid.lastDamage).Bind(6, raid.resetAt).Run();
}

// The role's raid as of now: a day past its reset starts afresh (the damage stays).
Raid RaidOf(AnswerContext& context)
{
    sqlite3* db = context.state.Db();
    Raid raid;
    Statement find(db,
                   "SELECT fights, buy_times, max_damage, last_damage, reset_at FROM treasure_raid "
                   "WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    if (find.Step())
    {
        raid = {static_cast<std::int32_t>(find.Int(0)), static_cast<std::int32_t>(find.Int(1)), find.Int(2),
                find.Int(3), find.Int(4)};
    }
    // At midnight itself the new day has begun, hence the inclusive test. Bought fights left
    // unused are lost, as the count is set back to three and not added to.
    if (context.nowMs >= raid.resetAt)
    {
        raid.fights = kRaidFights;
        raid.buyTimes = 0;
        // Whole days are counted from the epoch: at 100,000,000 ms the division gives 1, so the
        // next reset is 2 * 86,400,000 = 172,800,000.
        raid.resetAt = (context.nowMs / kDayMs + 1) * kDayMs;
        SaveRaid(db, context.session.roleId, raid);
    }
    return raid;
}

std::int32_t PurchasesLeft(const AnswerContext& context, const Raid& raid)
{
    // With a limit of 5 and 2 bought, 3 are left. The floor of 0 covers a stored count above the
    // table's limit.
    return std::max(0, context.data.Consts().treasureRaidDailyBuyTimes - raid.buyTimes);
}

Answer RaidInfo(const Msg::GCxTreasureZoneInfoRequest& /*request*/, AnswerContext& context)
{
    const Raid raid = RaidOf(context);
    auto answer = std::make_unique<Msg::GCxTreasureZoneInfoResponse>();
    answer->SetFightTimes(raid.fights);
    answer->SetBuyTimes(PurchasesLeft(context, raid));
    answer->SetBuyDiamonds(kRaidBuyPrice);
    answer->SetNextResetTime(raid.resetAt);
    answer->SetMaxDamage(raid.maxDamage);
    answer->SetLastFightDamage(raid.lastDamage);
    return Reply(471, std::move(answer));
}

Answer RaidBuy(const Msg::GCxTreasureZoneBuyRequest& /*request*/, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 465;
    Raid raid = RaidOf(context);
    if (PurchasesLeft(context, raid) < 1)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneBuyResponse>(), ResultCode::LimitReached);
    }
    auto answer = std::make_unique<Msg::GCxTreasureZoneBuyResponse>();
    // The price is put in the form of a one-item cost row, so that Pay checks the balance and
    // reports the change as for any other cost.
    if (!Pay(context, CostRow{{kDiamonds}, {kRaidBuyPrice}}, answer->MutableDiamondChange()))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneBuyResponse>(), ResultCode::NotEnough);
    }
    // A purchase may lift the fights above the daily three: bought before any fight, it gives 4.
    ++raid.fights;
    ++raid.buyTimes;
    SaveRaid(context.state.Db(), context.session.roleId, raid);
    answer->SetFightTimes(raid.fights);
    answer->SetBuyTimes(PurchasesLeft(context, raid));
    answer->SetBuyDiamonds(kRaidBuyPrice);
    return Reply(kAnswer, std::move(answer));
}

// Opens a fight and describes the fighter. The fights left are only checked here; RaidFinish takes
// one off when the damage is reported.
Answer RaidFight(const Msg::GCxTreasureZoneFightRequest& /*request*/, AnswerContext& context)
{
    if (RaidOf(context).fights < 1)
    {
        return Reply(467, std::make_unique<Msg::GCxTreasureZoneFightResponse>(), ResultCode::NotEnough);
    }
    auto answer = std::make_unique<Msg::GCxTreasureZoneFightResponse>();
    auto info = std::make_unique<Msg::SubMemberBattleInfo>();
    // Role and time together name the room: role 42 at 1000 ms gets raid-42-1000.
    info->SetBattleRoomId("raid-" + std::to_string(context.session.roleId) + "-" +
                          std::to_string(context.nowMs));
    // The fight is the role's current hero's.
    if (const auto role = context.state.Role(context.session.roleId))
    {
        if (const auto hero = context.state.Hero(role->roleId, role->characterId))
        {
            auto& fighter = info->MutableCharacterInfo();
            fighter.SetCharacterID(hero->heroId);
            fighter.SetCharacterModeID(hero->modelId);
            fighter.SetCharacterLevelNum(hero->level);
        }
    }
    answer->SetRoleBattleInfo(std::move(info));
    return Reply(467, std::move(answer));
}

// The client reports the damage; the peer spends the fight and keeps the best.
Answer RaidFinish(const Msg::GCxTreasureZoneFinishRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 469;
    Raid raid = RaidOf(context);
    if (request.Damage() < 0)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneFinishResponse>(), ResultCode::BadValue);
    }
    // Checked again here, since a finish arrives as a request of its own and the count may have
    // reached 0 or been renewed since the fight was opened.
    if (raid.fights < 1)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneFinishResponse>(), ResultCode::NotEnough);
    }
    --raid.fights;
    raid.lastDamage = request.Damage();
    // Uses the damage just stored, so a first fight sets the record and a weaker later one leaves
    // it.
    raid.maxDamage = std::max(raid.maxDamage, raid.lastDamage);
    SaveRaid(context.state.Db(), context.session.roleId, raid);
    auto answer = std::make_unique<Msg::GCxTreasureZoneFinishResponse>();
    answer->SetFightTimes(raid.fights);
    answer->SetMaxDamage(raid.maxDamage);
    answer->SetLastFightDamage(raid.lastDamage);
    // The loot of the highest threshold the fight reached.
    auto& rewards = answer->MutableRewards();
    const auto& thresholds = context.data.Battle().raidLoots;
    // The search finds the first threshold above the damage, and the one before it is the loot
    // earned. With thresholds 100, 500 and 1000, damage 500 finds 1000 and steps back to 500,
    // while 99 finds the first entry, which means no loot.
    if (auto reached = thresholds.upper_bound(raid.lastDamage); reached != thresholds.begin())
    {
        if (!GrantLoot(context, std::prev(reached)->second, rewards))
        {
            return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneFinishResponse>(),
                         ResultCode::UnknownThing);
        }
    }
    return Reply(kAnswer, std::move(answer));
}

// A mop-up repeats the best fight: it needs one fought before.
Answer RaidMopUp(const Msg::GCxTreasureZoneMopUpRequest& /*request*/, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 473;
    Raid raid = RaidOf(context);
    if (raid.fights < 1)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneMopUpResponse>(), ResultCode::NotEnough);
    }
    // The best damage outlives the daily reset, so a fight from an earlier day is enough. One
    // finished with 0 damage is not.
    if (raid.maxDamage <= 0)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxTreasureZoneMopUpResponse>(), ResultCode::BadValue);
    }
    // Costs a fight like a real one but leaves both the last and the best damage as they were.
    --raid.fights;
    SaveRaid(context.state.Db(), context.session.roleId, raid);
    auto answer = std::make_unique<Msg::GCxTreasureZoneMopUpResponse>();
    answer->SetFightTimes(raid.fights);
    answer->MutableRewards();
    return Reply(kAnswer, std::move(answer));
}

}  // namespace

// Adds the seats and the id of the plan in use to the role info. EnsurePlans stores the first plan
// if there is none, so this call may write.
void FillPartsAndPlan(sqlite3* db, std::int64_t roleId, Msg::GCxRoleInfoRespond& info)
{
    for (std::int32_t seat = 1; seat <= kSeats; ++seat)
    {
        Msg::SubRolePartSlotInfo slot;
        FillSlot(slot, seat, SlotOf(db, roleId, seat));
        info.SlotInfos().push_back(std::move(slot));
    }
    for (const PlanRow& plan : EnsurePlans(db, roleId))
    {
        if (plan.inUse)
        {
            info.SetWearTreasurePlanId(plan.id);
        }
    }
}

// Gives a treasure at its initial star, or, if the role already has it, the items of its synthesis
// cost, so that a role holds no second copy. What was given is added to rewards in both cases.
void GrantTreasure(AnswerContext& context, const TreasureRow& treasure, Msg::SubRewards& rewards)
{
    sqlite3* db = context.state.Db();
    const std::int64_t roleId = context.session.roleId;
    if (StarOf(db, roleId, treasure.id) > 0)
    {
        // Stops at the shorter of the two lists, so that an item without a count is not read.
        for (std::size_t i = 0;
             i < treasure.synthesis.itemIds.size() && i < treasure.synthesis.itemNums.size(); ++i)
        {
            context.state.Change(roleId, treasure.synthesis.itemIds[i], treasure.synthesis.itemNums[i],
                                 &rewards);
        }
        return;
    }
    Statement add(db, "INSERT INTO treasures (role_id, model_id, star) VALUES (?1, ?2, ?3)");
    add.Bind(1, roleId).Bind(2, treasure.id).Bind(3, treasure.initialStar).Run();
    rewards.Treasures().push_back(TreasureInfo(db, roleId, treasure.id, treasure.initialStar));
}

// The first number is the request id; the answer id is set in the handler and is its neighbour,
// but not always on the same side. Resolve, Equip, SlotUpgrade, StarUpgrade, PlanList and
// ChangePlan answer one below their request, as 261 with 260, the others one above, as 255 with
// 256.
void AddPartAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxGetRolePartRequest>(255, true, &PartList));
    table.Add(AnswerTable::Rule<Msg::GCxResolveRolePartRequest>(261, true, &Resolve));
    table.Add(AnswerTable::Rule<Msg::GCxRoleEquipPartRequest>(263, true, &Equip));
    table.Add(AnswerTable::Rule<Msg::GCxRolePartSlotUpgradeRequest>(265, true, &SlotUpgrade));
    table.Add(AnswerTable::Rule<Msg::GCxGetRoleTreasureRequest>(272, true, &TreasureList));
    table.Add(AnswerTable::Rule<Msg::GCxRoleTreasureStarUpgradeRequest>(275, true, &StarUpgrade));
    table.Add(AnswerTable::Rule<Msg::GCxGetRoleTreasurePlanRequest>(279, true, &PlanList));
    table.Add(AnswerTable::Rule<Msg::GCxRoleOperationTreasurePlanRequest>(281, true, &ChangePlan));
    table.Add(AnswerTable::Rule<Msg::GCxTreasureZoneInfoRequest>(470, true, &RaidInfo));
    table.Add(AnswerTable::Rule<Msg::GCxTreasureZoneBuyRequest>(464, true, &RaidBuy));
    table.Add(AnswerTable::Rule<Msg::GCxTreasureZoneFightRequest>(466, true, &RaidFight));
    table.Add(AnswerTable::Rule<Msg::GCxTreasureZoneFinishRequest>(468, true, &RaidFinish));
    table.Add(AnswerTable::Rule<Msg::GCxTreasureZoneMopUpRequest>(472, true, &RaidMopUp));
}

}  // namespace dm::tests::peers::game
