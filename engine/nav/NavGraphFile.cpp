/*
 * Writes a set of grid graphs to a checksummed byte buffer and reads such a buffer back into
 * graphs. Encoding appends each value through a small writer and hashes the finished bytes at the
 * end. Decoding settles magic, version and checksum first, then walks the body with a reader that
 * remembers its first failure, checking sizes before building a grid. Both directions must name
 * the same values in the same order, since the layout carries no field tags.
 */
#include "engine/nav/NavGraphFile.h"

#include <bit>
#include <cstring>

namespace dm::engine::nav
{

namespace
{

// Decoding accepts exactly this number, so a change to the layout needs a new one, or older files
// would be read with the wrong fields.
constexpr std::uint16_t kVersion = 1;
// One node as written: u8 walkable, u8 tag, u32 penalty, 1 + 1 + 4 bytes. It has to follow the
// node loops of both functions.
constexpr std::size_t kNodeBytes = 6;

// The unsigned multiply wraps modulo 2^64 by design. Both constants belong to the format: with
// others, files already written would fail their checksum.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t b : bytes)
    {
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

class Writer
{
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    // Stores the exact bit pattern, so a float comes back bit for bit.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

    std::vector<std::uint8_t> out;

private:
    // Shifting puts the lowest byte first whatever the host's byte order: 0x1234 in two bytes
    // becomes 34 12.
    void Le(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
};

// Sticky: after the first failure every read returns 0 and the first error stays.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return !error_; }
    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    // Moving out leaves the optional engaged, so Ok() stays false, but the error's text may be
    // gone: take it once, at the end.
    std::optional<NavFileError> TakeError() { return std::move(error_); }

    // Reports the current position; the overload with a position serves checks made after the
    // value was already read past.
    void Fail(const std::string& field, std::string message) { Fail(field, pos_, std::move(message)); }
    void Fail(const std::string& field, std::size_t at, std::string message)
    {
        if (!error_)
        {
            error_ = NavFileError{field, at, std::move(message)};
        }
    }
    bool Need(std::size_t n, const std::string& field)
    {
        if (Ok() && Remaining() < n)
        {
            Fail(field, "file ends early (" + std::to_string(n) + " bytes needed, " +
                            std::to_string(Remaining()) + " left)");
        }
        return Ok();
    }
    std::uint64_t Le(int n, const std::string& field)
    {
        if (!Need(static_cast<std::size_t>(n), field))
        {
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
        {
            // Widened before the shift, as a byte promoted to int could not be shifted by up to 56
            // bits. Bytes 2C 01 give 0x2C + 0x100 = 300.
            v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        }
        pos_ += static_cast<std::size_t>(n);
        return v;
    }
    std::uint8_t U8(const std::string& f) { return static_cast<std::uint8_t>(Le(1, f)); }
    std::uint16_t U16(const std::string& f) { return static_cast<std::uint16_t>(Le(2, f)); }
    std::uint32_t U32(const std::string& f) { return static_cast<std::uint32_t>(Le(4, f)); }
    std::uint64_t U64(const std::string& f) { return Le(8, f); }
    float F32(const std::string& f) { return std::bit_cast<float>(U32(f)); }
    std::string Bytes(std::size_t n, const std::string& field)
    {
        if (!Need(n, field))
        {
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }

private:
    // Borrowed, not copied: the buffer must outlive the reader.
    std::span<const std::uint8_t> bytes_;
    // Never passes the end, because it advances only after Need succeeded. Remaining() relies on
    // this, as its unsigned subtraction would otherwise wrap.
    std::size_t pos_ = 0;
    std::optional<NavFileError> error_;
};

}  // namespace

std::string NavFileError::ToString() const
{
    return field + " at byte " + std::to_string(offset) + ": " + message;
}

std::vector<std::uint8_t> EncodeNavGraphs(std::span<const GridGraph> graphs)
{
    Writer w;
    for (const char c : std::string_view("DMNV"))
    {
        w.U8(static_cast<std::uint8_t>(c));
    }
    w.U16(kVersion);
    w.U16(static_cast<std::uint16_t>(graphs.size()));
    for (const GridGraph& g : graphs)
    {
        const GridGraphDef& def = g.Def();
        w.U16(static_cast<std::uint16_t>(def.name.size()));
        for (const char c : def.name)
        {
            w.U8(static_cast<std::uint8_t>(c));
        }
        w.F32(def.origin.x);
        w.F32(def.origin.y);
        w.F32(def.nodeSize);
        w.U32(static_cast<std::uint32_t>(def.width));
        w.U32(static_cast<std::uint32_t>(def.depth));
        w.U8(def.cutCorners ? 1 : 0);
        w.U32(def.scan.obstacleMask);
        w.F32(def.scan.collisionDiameter);
        w.U32(def.scan.floorMask);
        for (int i = 0; i < g.NodeCount(); ++i)
        {
            w.U8(g.Walkable(i) ? 1 : 0);
            w.U8(g.Tag(i));
            w.U32(g.Penalty(i));
        }
    }
    // The hash is computed before U64 appends anything, so it covers all the bytes up to itself
    // and not its own eight.
    w.U64(Fnv1a(w.out));
    // A member of a local is not moved implicitly on return; without the move the whole buffer
    // would be copied.
    return std::move(w.out);
}

std::optional<NavFileError> DecodeNavGraphs(std::span<const std::uint8_t> bytes, std::vector<GridGraph>& out)
{
    // The checksum first: a flipped byte anywhere is reported as such, not as whatever it broke.
    if (bytes.size() < 16)
    {
        return NavFileError{"header", 0, "file too short (" + std::to_string(bytes.size()) + " bytes)"};
    }
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 8);
    Reader r(body);
    // Magic and version are judged ahead of the checksum, so a file of another kind or version is
    // named as that and not as damaged.
    if (r.Bytes(4, "magic") != "DMNV")
    {
        return NavFileError{"magic", 0, "not a baked graph file"};
    }
    const std::uint16_t version = r.U16("version");
    if (version != kVersion)
    {
        return NavFileError{"version", 4, "unsupported version " + std::to_string(version)};
    }
    {
        Reader tail(bytes.subspan(body.size()));
        if (tail.U64("checksum") != Fnv1a(body))
        {
            return NavFileError{"checksum", body.size(), "checksum mismatch (file damaged)"};
        }
    }
    const std::size_t countAt = r.Offset();
    const std::uint16_t count = r.U16("graph count");
    if (count < 1 || count > kMaxGraphs)
    {
        return NavFileError{"graph count", countAt, "must be 1 to 32, is " + std::to_string(count)};
    }
    // Collected aside, since a later graph may still fail after earlier ones were decoded.
    std::vector<GridGraph> graphs;
    graphs.reserve(count);
    std::int64_t totalNodes = 0;
    const std::size_t bodyEnd = body.size();
    for (int gi = 0; gi < count && r.Ok(); ++gi)
    {
        const std::string at = "graphs[" + std::to_string(gi) + "]";
        const std::size_t nameAt = r.Offset();
        const std::uint16_t nameLength = r.U16(at + ".name");
        if (nameLength > kMaxGraphName)
        {
            r.Fail(at + ".name", nameAt, "longer than 64 bytes");
            break;
        }
        GridGraphDef def;
        def.name = r.Bytes(nameLength, at + ".name");
        // Start of the fixed fields after the name. Errors in the definition report this offset,
        // not that of the single field.
        const std::size_t defAt = r.Offset();
        def.origin.x = r.F32(at + ".origin");
        def.origin.y = r.F32(at + ".origin");
        def.nodeSize = r.F32(at + ".nodeSize");
        const std::uint32_t width = r.U32(at + ".width");
        const std::uint32_t depth = r.U32(at + ".depth");
        const std::uint8_t cut = r.U8(at + ".cutCorners");
        def.scan.obstacleMask = r.U32(at + ".obstacleMask");
        def.scan.collisionDiameter = r.F32(at + ".collisionDiameter");
        def.scan.floorMask = r.U32(at + ".floorMask");
        // One test covers the whole run of reads above: a failed read gave 0, and those zeros must
        // not be judged as values.
        if (!r.Ok())
        {
            break;
        }
        // Compared while unsigned: 0xFFFFFFFF is refused here, where the cast to int would have
        // made it -1.
        if (width > static_cast<std::uint32_t>(kMaxGridSide) ||
            depth > static_cast<std::uint32_t>(kMaxGridSide))
        {
            r.Fail(at + ".width", defAt, "width and depth must be 1 to 2048");
            break;
        }
        def.width = static_cast<int>(width);
        def.depth = static_cast<int>(depth);
        if (cut > 1)
        {
            r.Fail(at + ".cutCorners", defAt, "must be 0 or 1");
            break;
        }
        def.cutCorners = cut == 1;
        if (const std::string problem = ValidateGridGraphDef(def); !problem.empty())
        {
            r.Fail(at, defAt, problem);
            break;
        }
        // Widened before multiplying. A single 2048 x 2048 grid gives 4194304 nodes, exactly the
        // limit, and still passes.
        const std::int64_t nodes = static_cast<std::int64_t>(def.width) * def.depth;
        totalNodes += nodes;
        if (totalNodes > kMaxFileNodes)
        {
            r.Fail(at + ".nodes", r.Offset(), "more than 4194304 nodes in the file");
            break;
        }
        // Checked before the grid is built, so a short file cannot demand a huge one: 100 x 50
        // nodes must have 30000 bytes left.
        const std::size_t needed = static_cast<std::size_t>(nodes) * kNodeBytes;
        if (r.Offset() + needed > bodyEnd)
        {
            r.Fail(at + ".nodes", "file ends early (" + std::to_string(nodes) + " nodes announced)");
            break;
        }
        GridGraph graph(def);
        for (int i = 0; i < graph.NodeCount(); ++i)
        {
            const std::size_t nodeAt = r.Offset();
            const std::uint8_t walkable = r.U8(at + ".nodes");
            const std::uint8_t tag = r.U8(at + ".nodes");
            const std::uint32_t penalty = r.U32(at + ".nodes");
            if (walkable > 1 || tag >= kTagCount)
            {
                r.Fail(at + ".nodes[" + std::to_string(i) + "]", nodeAt,
                       walkable > 1 ? "walkable must be 0 or 1" : "tag must be below 32");
                // Leaves only the node loop. The half-filled graph is still appended, but the
                // recorded error ends the outer loop and the list is dropped.
                break;
            }
            graph.SetWalkable(i, walkable == 1);
            graph.SetTag(i, tag);
            graph.SetPenalty(i, penalty);
        }
        // Has to wait until every node is set, as connections are derived from the nodes and not
        // read.
        graph.CalculateAllConnections();
        graphs.push_back(std::move(graph));
    }
    if (r.Ok() && r.Offset() != bodyEnd)
    {
        r.Fail("end", "unexpected bytes after the last graph");
    }
    if (!r.Ok())
    {
        return r.TakeError();
    }
    out = std::move(graphs);
    return std::nullopt;
}

}  // namespace dm::engine::nav
