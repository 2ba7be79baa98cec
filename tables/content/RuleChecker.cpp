/*
 * Tests decoded rows against the content rules of a store schema and appends a Violation for each
 * breach, going on after a fault. CheckRules runs one Checker, which takes the schema's tables in
 * order, skips those not loaded and sends each rule to the check for its kind. The checks share
 * their conventions: a column index of -1 means an unknown column, Matches decides which rows a
 * filter covers, and Add places a fault at a row or at the whole table. CellInts and TargetValues
 * gather the ints that references hold and may hold.
 */
#include "tables/content/RuleChecker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

namespace dm::tables
{

namespace
{

// Tells the array types of a TableValue from the others at compile time, so that ListLength asks
// for a size only where there is a list, which may be null.
template <class T>
struct IsArray : std::false_type
{
};
template <class T>
struct IsArray<Array<T>> : std::true_type
{
};

// Gives the position of the first column with exactly this name, or -1. The same number indexes
// the cells of a LoadedTable row, so a caller must rule out -1 before casting it to size_t.
int ColumnIndex(const TableSchema& table, std::string_view name)
{
    for (std::size_t c = 0; c < table.columns.size(); ++c)
    {
        if (table.columns[c].name == name)
        {
            return static_cast<int>(c);
        }
    }
    return -1;
}

// Gives nothing both for a negative column and for a cell of another type, so callers can pass an
// unchecked index and treat the two cases alike. Nothing is converted: a text cell "5" does not
// read as 5.
std::optional<std::int32_t> IntCell(const std::vector<TableValue>& row, int column)
{
    if (column < 0)
    {
        return std::nullopt;
    }
    const auto* v = std::get_if<std::int32_t>(&row[static_cast<std::size_t>(column)]);
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
}

// Elements of a list cell; an empty (null) list and a cell of no list type hold none.
std::size_t ListLength(const TableValue& cell)
{
    return std::visit(
        [](const auto& v) -> std::size_t
        {
            using T = std::decay_t<decltype(v)>;
            // This has to be if constexpr: with a plain if, v->size() would also have to compile
            // for an int. For an int[][] the outer lists are counted, so [[1, 2], [3]] has length
            // 2.
            if constexpr (IsArray<T>::value)
            {
                return v ? v->size() : 0;
            }
            else
            {
                return 0;
            }
        },
        cell);
}

// The ints of a cell that name rows: element `at` of the list, or of each inner list; all when at < 0.
void RefInts(const TableValue& cell, std::int32_t at, std::vector<std::int32_t>& out)
{
    if (at < 0)
    {
        CellInts(cell, out);
        return;
    }
    // Here `at` is 0 or more, so the cast keeps its value. With at = 1 the cell [[3, 10], [4, 20]]
    // gives 10 and 20, and the cell [3, 10] gives 10.
    const auto index = static_cast<std::size_t>(at);
    auto take = [&](const std::vector<std::int32_t>& list)
    {
        // A list too short to have this position adds nothing and is no fault of the reference.
        if (list.size() > index)
        {
            out.push_back(list[index]);
        }
    };
    // A plain int acts as a list of one: it answers to position 0, and at = 1 finds nothing in it.
    if (const auto* v = std::get_if<std::int32_t>(&cell); v && at == 0)
    {
        out.push_back(*v);
    }
    else if (const auto* a = std::get_if<IntArray>(&cell); a && *a)
    {
        take(**a);
    }
    else if (const auto* a2 = std::get_if<Int2Array>(&cell); a2 && *a2)
    {
        for (const IntArray& inner : **a2)
        {
            if (inner)
            {
                take(*inner);
            }
        }
    }
}

// Keeps references only, so the schema, the rows and the result list must outlive it. The rows are
// not changed, and faults are appended behind whatever the list already holds.
class Checker
{
public:
    Checker(const StoreSchema& schema, const LoadedTables& loaded, std::vector<Violation>& out)
        : schema_(schema), loaded_(loaded), out_(out)
    {
    }

    void Run()
    {
        for (const TableSchema& table : schema_.tables)
        {
            const auto it = loaded_.find(table.name);
            if (it == loaded_.end())
            {
                // A table that was not loaded has no rows to judge, so even a MinRows rule gives
                // no fault for it.
                continue;
            }
            for (const RuleSchema& rule : table.rules)
            {
                Check(table, it->second, rule);
            }
        }
    }

private:
    void Check(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule)
    {
        // This is -1 when the table has no such column. Checks that index a row directly must test
        // for that first; those that read through IntCell get an empty result instead, and MinRows
        // does not take the index.
        const int column = ColumnIndex(table, rule.column);
        switch (rule.kind)
        {
            case RuleKind::Ref:
                return CheckRef(table, rows, rule, column);
            case RuleKind::Unique:
                return CheckUnique(table, rows, rule, column);
            case RuleKind::Acyclic:
                return CheckAcyclic(table, rows, rule, column);
            case RuleKind::MinLength:
                return CheckMinLength(table, rows, rule, column);
            case RuleKind::MinRows:
                return CheckMinRows(table, rows, rule);
            case RuleKind::Ascending:
                return CheckAscending(table, rows, rule, column);
            case RuleKind::OneOf:
                return CheckOneOf(table, rows, rule, column);
            case RuleKind::HasKeys:
                return CheckHasKeys(table, rows, rule, column);
        }
    }

    // A fault of row r of `rows`, placed at the row; r < 0 for one of the whole table.
    void Add(const TableSchema& table, const LoadedTable& rows, std::ptrdiff_t r, std::string_view column,
             std::string message)
    {
        const bool row = r >= 0;
        // For a fault of the whole table this 0 is a mere placeholder: the conditional expressions
        // below then read neither ids nor positions, which may be empty. Such a fault has no row
        // id and the position -1.
        const auto at = static_cast<std::size_t>(row ? r : 0);
        out_.push_back({std::string(table.name),
                        row ? std::optional<std::int32_t>(rows.ids[at]) : std::nullopt, std::string(column),
                        std::move(message), row ? rows.positions[at] : -1});
    }

    // The index of the row of `id`, for faults found by id.
    static std::ptrdiff_t IndexOf(const LoadedTable& rows, std::int32_t id)
    {
        // Takes the first row if an id occurs twice. An absent id would give the size of ids,
        // which Add must not index with; CheckAcyclic asks only for nodes that came from rows.ids.
        return std::find(rows.ids.begin(), rows.ids.end(), id) - rows.ids.begin();
    }

    // The value of a constant of the store's constants row, when the row was read.
    std::optional<std::int32_t> Constant(std::string_view name) const
    {
        for (const TableSchema& table : schema_.tables)
        {
            const auto it = loaded_.find(table.name);
            // The constants row is the one whose id comes first in requiredIds of a table marked
            // as constants. A loaded table without that row lets the search go on to the next one.
            if (!table.constants || it == loaded_.end() || table.requiredIds.empty())
            {
                continue;
            }
            for (std::size_t r = 0; r < it->second.ids.size(); ++r)
            {
                if (it->second.ids[r] == table.requiredIds.front())
                {
                    // The search ends at this row, even if the column is missing or its cell is no
                    // int and the result is therefore empty.
                    return IntCell(it->second.rows[r], ColumnIndex(table, name));
                }
            }
        }
        return std::nullopt;
    }

    bool Matches(const TableSchema& table, const std::vector<TableValue>& row, const RowFilter& where) const
    {
        if (where.column.empty())
        {
            return true;
        }
        const std::optional<std::int32_t> value = IntCell(row, ColumnIndex(table, where.column));
        const std::optional<std::int32_t> wanted =
            where.constant.empty() ? where.value : Constant(where.constant);
        // Both sides must be known before negate is applied, so a row without an int in the filter
        // column is not covered by a negated filter either. With 3 wanted and negate set, a cell
        // of 4 matches and a cell of 3 does not.
        if (!value || !wanted)
        {
            return false;
        }
        return (*value == *wanted) != where.negate;
    }

    void CheckRef(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        // Gathered once for the rule, not for each row. If the target table or column is not found
        // the set is empty, and each positive int in the covered rows is reported.
        const std::set<std::int32_t> allowed = TargetValues(schema_, loaded_, rule.table);
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            if (column < 0 || !Matches(table, rows.rows[r], rule.where))
            {
                continue;
            }
            std::vector<std::int32_t> ints;
            RefInts(rows.rows[r][static_cast<std::size_t>(column)], rule.at, ints);
            for (const std::int32_t v : ints)
            {
                // Zero and negative ints count as naming no row and are passed over. Each bad int
                // gets a fault of its own, so one list cell may give several.
                if (v > 0 && !allowed.contains(v))
                {
                    Add(table, rows, static_cast<std::ptrdiff_t>(r), rule.column,
                        "names " + std::string(rule.table) + " " + std::to_string(v) +
                            ", which does not exist");
                }
            }
        }
    }

    void CheckUnique(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        // Value (an int, or a string shown quoted) to the id of the row that holds it first.
        std::map<std::variant<std::int32_t, std::string>, std::int32_t> first;
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            if (column < 0 || !Matches(table, rows.rows[r], rule.where))
            {
                continue;
            }
            const TableValue& cell = rows.rows[r][static_cast<std::size_t>(column)];
            std::variant<std::int32_t, std::string> value;
            std::string shown;
            if (const auto* i = std::get_if<std::int32_t>(&cell))
            {
                value = *i;
                shown = std::to_string(*i);
            }
            else if (const auto* s = std::get_if<std::string>(&cell))
            {
                value = *s;
                shown = "\"" + *s + "\"";
            }
            else
            {
                // Cells of other types, lists among them, are not compared.
                continue;
            }
            // emplace leaves an existing entry alone, so the map keeps the first holder: if rows
            // 4, 6 and 9 share a value, 6 and 9 are both reported against 4.
            const auto [it, fresh] = first.emplace(std::move(value), rows.ids[r]);
            if (!fresh)
            {
                // keepLast changes only the wording; the fault is placed at the later row either
                // way.
                Add(table, rows, static_cast<std::ptrdiff_t>(r), rule.column,
                    std::string(rule.column) + " " + shown + " is already that of row " +
                        std::to_string(it->second) +
                        (rule.keepLast ? "; readers keep the last" : "; readers keep the first"));
            }
        }
    }

    // Depth-first walk with an explicit stack, so a long chain in hostile content cannot exhaust ours.
    void CheckAcyclic(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        // Edges by row id. Only rows that the filter covers become keys, so a path ends at an
        // uncovered row as it does at a leaf. Should an id occur twice, CellInts appends and the
        // node has the edges of both rows.
        std::map<std::int32_t, std::vector<std::int32_t>> next;
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            if (column >= 0 && Matches(table, rows.rows[r], rule.where))
            {
                CellInts(rows.rows[r][static_cast<std::size_t>(column)], next[rows.ids[r]]);
            }
        }
        // Open means that the node is on the current path, Done that all its edges were followed;
        // an unseen node has no mark. Reaching an Open node closes a loop. Reaching a Done one
        // only joins two paths, as 1 -> 2 -> 4 and 1 -> 3 -> 4 do, and is no fault.
        enum class Mark
        {
            Open,
            Done
        };
        std::map<std::int32_t, Mark> marks;
        for (const auto& [root, _] : next)
        {
            // An earlier root already reached this node. Skipping it means that each edge is
            // followed once, so a loop is not reported again from each of its members.
            if (marks.contains(root))
            {
                continue;
            }
            // Each step holds a row id and the index of the next edge to follow, so the walk
            // resumes where it left off when a deeper step is popped.
            std::vector<std::pair<std::int32_t, std::size_t>> path{{root, 0}};
            marks[root] = Mark::Open;
            while (!path.empty())
            {
                // These names refer into the vector, and the emplace_back or pop_back below can
                // invalidate them. So the edge is advanced before a push, and neither name is used
                // after the path changes.
                auto& [node, edge] = path.back();
                // This lookup adds no key, since only ids that are in `next` get onto the path.
                const std::vector<std::int32_t>& out = next[node];
                if (edge == out.size())
                {
                    marks[node] = Mark::Done;
                    path.pop_back();
                    continue;
                }
                const std::int32_t to = out[edge++];
                if (!next.contains(to))
                {
                    continue;  // a leaf, or a missing row that the reference check reports
                }
                const auto mark = marks.find(to);
                if (mark == marks.end())
                {
                    marks[to] = Mark::Open;
                    path.emplace_back(to, 0);
                }
                else if (mark->second == Mark::Open)
                {
                    // The path also holds the steps that led up to the loop, so the text starts at
                    // `to`. With the path 1, 2, 3 and an edge from 3 to 2 it reads 2 -> 3 -> 2,
                    // and the fault is placed at row 3. The walk then goes on with the node's next
                    // edge.
                    std::string loop;
                    bool in = false;
                    for (const auto& [step, __] : path)
                    {
                        in = in || step == to;
                        if (in)
                        {
                            loop += std::to_string(step) + " -> ";
                        }
                    }
                    Add(table, rows, IndexOf(rows, node), rule.column,
                        "leads back to row " + std::to_string(to) + ": " + loop + std::to_string(to));
                }
            }
        }
    }

    void CheckMinLength(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            if (column < 0 || !Matches(table, rows.rows[r], rule.where))
            {
                continue;
            }
            // A null list has length 0, and so has a cell that is no list, so a minimum of 1
            // reports both.
            const std::size_t length = ListLength(rows.rows[r][static_cast<std::size_t>(column)]);
            if (length < static_cast<std::size_t>(rule.min))
            {
                Add(table, rows, static_cast<std::ptrdiff_t>(r), rule.column,
                    "holds " + std::to_string(length) + " elements; readers take at least " +
                        std::to_string(rule.min));
            }
        }
    }

    void CheckMinRows(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule)
    {
        if (rule.group.empty())
        {
            if (rows.rows.size() < static_cast<std::size_t>(rule.min))
            {
                Add(table, rows, -1, "",
                    "holds " + std::to_string(rows.rows.size()) + " rows; readers take at least " +
                        std::to_string(rule.min));
            }
            return;
        }
        const int group = ColumnIndex(table, rule.group);
        // Groups are known only from the rows counted here: a group without a covered row gets no
        // entry and no fault. Rows whose group cell is no int are not counted.
        std::map<std::int32_t, std::int32_t> counts;
        for (const auto& row : rows.rows)
        {
            if (const std::optional<std::int32_t> g = IntCell(row, group);
                g && Matches(table, row, rule.where))
            {
                ++counts[*g];
            }
        }
        for (const auto& [g, count] : counts)
        {
            if (count < rule.min)
            {
                // The fault concerns the group and no single row, hence the -1; the message
                // carries the group's value.
                Add(table, rows, -1, rule.group,
                    std::string(rule.group) + " " + std::to_string(g) + " holds " + std::to_string(count) +
                        " rows; readers take at least " + std::to_string(rule.min));
            }
        }
    }

    void CheckAscending(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        const int group = rule.group.empty() ? -1 : ColumnIndex(table, rule.group);
        std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> last;  // group to (value, row id)
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            const std::optional<std::int32_t> v = IntCell(rows.rows[r], column);
            if (!v || !Matches(table, rows.rows[r], rule.where))
            {
                continue;
            }
            // Without a group the rows form one sequence under the key 0. Rows whose group cell is
            // no int fall under 0 as well.
            const std::int32_t g = group < 0 ? 0 : IntCell(rows.rows[r], group).value_or(0);
            const auto it = last.find(g);
            // Equal values pass; only a drop is a fault.
            if (it != last.end() && *v < it->second.first)
            {
                Add(table, rows, static_cast<std::ptrdiff_t>(r), rule.column,
                    std::string(rule.column) + " " + std::to_string(*v) + " falls below " +
                        std::to_string(it->second.first) + " of row " + std::to_string(it->second.second) +
                        "; readers expect ascending order");
            }
            // Stored after a fault too, so a row is compared with the covered row before it in its
            // group and not with the highest value so far: 1, 5, 3, 4 gives one fault, at the 3.
            last[g] = {*v, rows.ids[r]};
        }
    }

    void CheckOneOf(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        std::set<std::int32_t> allowed;
        std::string names;
        for (const std::string_view name : rule.constants)
        {
            if (const std::optional<std::int32_t> v = Constant(name))
            {
                allowed.insert(*v);
            }
            // The message lists each constant of the rule, including one whose value could not be
            // read and which therefore allows nothing.
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        if (allowed.empty())
        {
            return;  // no constants row: its absence is reported on its own
        }
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            const std::optional<std::int32_t> v = IntCell(rows.rows[r], column);
            if (v && Matches(table, rows.rows[r], rule.where) && !allowed.contains(*v))
            {
                Add(table, rows, static_cast<std::ptrdiff_t>(r), rule.column,
                    std::string(rule.column) + " " + std::to_string(*v) + " is none of the constants " +
                        names);
            }
        }
    }

    void CheckHasKeys(const TableSchema& table, const LoadedTable& rows, const RuleSchema& rule, int column)
    {
        std::string wanted;
        for (const std::int32_t key : rule.keys)
        {
            wanted += (wanted.empty() ? "" : ", ") + std::to_string(key);
        }
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
        {
            if (column < 0 || !Matches(table, rows.rows[r], rule.where))
            {
                continue;
            }
            // The order of the entries and repeated keys make no difference. With the keys 1, 2
            // and 3, the cell [[1, 50], [3, 20]] gives one fault, for 2; a null cell gives one for
            // each key.
            const std::set<std::int32_t> held = FirstValues(rows.rows[r][static_cast<std::size_t>(column)]);
            for (const std::int32_t key : rule.keys)
            {
                if (!held.contains(key))
                {
                    Add(table, rows, static_cast<std::ptrdiff_t>(r), rule.column,
                        "has no entry for " + std::to_string(key) + "; readers take " + wanted);
                }
            }
        }
    }

    // The first value of each pair of a Vector2[] (truncated, as the readers take it) or int[][] cell.
    static std::set<std::int32_t> FirstValues(const TableValue& cell)
    {
        std::set<std::int32_t> out;
        if (const auto* v = std::get_if<Vector2Array>(&cell); v && *v)
        {
            for (const Vector2f& pair : **v)
            {
                // Casting a float that does not fit an int is undefined in C++, so NaN, the
                // infinities and magnitudes from 2^31 up are dropped first. What remains is cut
                // toward zero: 2.9 counts as key 2.
                if (std::isfinite(pair.x) && std::fabs(pair.x) < 2147483648.0F)
                {
                    out.insert(static_cast<std::int32_t>(pair.x));
                }
            }
        }
        else if (const auto* a2 = std::get_if<Int2Array>(&cell); a2 && *a2)
        {
            for (const IntArray& inner : **a2)
            {
                if (inner && !inner->empty())
                {
                    out.insert(inner->front());
                }
            }
        }
        return out;
    }

    const StoreSchema& schema_;
    const LoadedTables& loaded_;
    std::vector<Violation>& out_;
};

}  // namespace

// Appends without clearing `out`, so a caller can gather several cells in one vector, as
// CheckAcyclic does for repeated ids. Null lists and cells of other types add nothing: [[1, 2],
// null, [3]] adds 1, 2 and 3.
void CellInts(const TableValue& cell, std::vector<std::int32_t>& out)
{
    if (const auto* v = std::get_if<std::int32_t>(&cell))
    {
        out.push_back(*v);
    }
    else if (const auto* a = std::get_if<IntArray>(&cell); a && *a)
    {
        out.insert(out.end(), (*a)->begin(), (*a)->end());
    }
    else if (const auto* a2 = std::get_if<Int2Array>(&cell); a2 && *a2)
    {
        for (const IntArray& inner : **a2)
        {
            if (inner)
            {
                out.insert(out.end(), inner->begin(), inner->end());
            }
        }
    }
    else if (const auto* a3 = std::get_if<Int3Array>(&cell); a3 && *a3)
    {
        // Only the outermost list can be null here; the inner levels are walked directly, unlike
        // those of an int[][].
        for (const auto& middle : **a3)
        {
            for (const auto& inner : middle)
            {
                out.insert(out.end(), inner.begin(), inner.end());
            }
        }
    }
}

std::set<std::int32_t> TargetValues(const StoreSchema& schema, const LoadedTables& loaded,
                                    std::string_view ref)
{
    const std::size_t dot = ref.find('.');
    // Without a dot, `dot` is npos and substr takes the whole text, so "Item" means the column ID
    // of Item, while "Item.kind" splits into Item and kind.
    const std::string_view table = ref.substr(0, dot);
    const std::string_view column =
        dot == std::string_view::npos ? std::string_view("ID") : ref.substr(dot + 1);
    std::set<std::int32_t> values;
    const TableSchema* target = FindTableSchema(schema, table);
    const auto it = loaded.find(table);
    if (!target || it == loaded.end())
    {
        return values;
    }
    const int c = ColumnIndex(*target, column);
    if (c < 0)
    {
        return values;
    }
    for (const auto& row : it->second.rows)
    {
        std::vector<std::int32_t> ints;
        CellInts(row[static_cast<std::size_t>(c)], ints);
        // A list cell allows each of its elements: a target cell of [4, 7] makes both 4 and 7
        // valid references.
        values.insert(ints.begin(), ints.end());
    }
    return values;
}

void CheckRules(const StoreSchema& schema, const LoadedTables& loaded, std::vector<Violation>& out)
{
    Checker(schema, loaded, out).Run();
}

}  // namespace dm::tables
