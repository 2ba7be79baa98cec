/*
 * Checks how Texture and SpriteAtlas read picture and atlas files, and what they refuse before
 * decoding. The fixture's tests build small files in a temporary folder: PngHead makes the bytes,
 * Write stores them and the loaders read them back by path. Refused input gives null or an empty
 * optional, and the tests look for the file's name or the reason in the error. The later tests
 * hold SpriteAtlas::Load against SpriteAtlas::Parse, which must agree on the sprites, and check
 * Parse's own errors word for word.
 */
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace dm::engine::render
{
namespace
{

// A PNG's signature and header chunk for a picture of the given size, with no picture data after it.
std::vector<std::uint8_t> PngHead(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t v : {width, height})
    {
        // PNG stores its numbers with the highest byte first: a width of 300 is written as 0, 0,
        // 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            b.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    // These five bytes bring the header's data to 4 + 4 + 5 = 13, the length written before IHDR.
    // The result is 29 bytes long and stops before the chunk's check value.
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b;
}

class TextureSizeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name is part of the folder's name, so tests that run at the same time
        // in separate processes do not delete each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("dm_texture_size_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const auto path = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. A name may lead into a subfolder, but
        // that has to exist already: a failed open is not reported here and shows up only when the
        // loader misses the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(TextureSizeTest, TheHeaderGivesTheSizeAndTheTextureHoldsNoPixels)
{
    std::string error;
    // Only the size is wanted, so a file that ends inside its header chunk is enough.
    const auto texture = Texture::LoadPngSize(Write("atlas.png", PngHead(300, 200)), error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Name(), "atlas.png");
    EXPECT_EQ(texture->Width(), 300);
    EXPECT_EQ(texture->Height(), 200);
    EXPECT_TRUE(texture->Pixels().empty());
    // Writes are dropped and reads give 0, as outside a picture.
    texture->SetPixel(1, 1, 255, 255, 255, 255);
    // Two pixels of 4 bytes each, hence the stride of 8. The target lies well inside 300 by 200,
    // so the write is dropped for want of pixels and not for being out of bounds.
    const std::uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    texture->Blit(0, 0, 2, 1, row, 8);
    EXPECT_EQ(texture->GetPixelRgba(1, 1), 0u);
    EXPECT_TRUE(texture->Pixels().empty());
}

TEST_F(TextureSizeTest, AFileThatDoesNotStartAsAPngIsRefusedNamingIt)
{
    std::vector<std::uint8_t> wrongChunk = PngHead(4, 4);
    wrongChunk[12] = 'X';
    std::vector<std::uint8_t> cut = PngHead(4, 4);
    // Twenty bytes keep the width, in bytes 16 to 19, and lose the height.
    cut.resize(20);
    // Each file breaks one rule. The last width, 0x80000000, is 2^31, one more than PNG allows,
    // and would turn negative in a signed 32-bit int.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"gif.png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"short.png", cut},
        {"chunk.png", wrongChunk},
        {"empty-width.png", PngHead(0, 4)},
        {"huge.png", PngHead(0x80000000u, 4)},
    };
    for (const auto& [name, bytes] : cases)
    {
        std::string error;
        EXPECT_EQ(Texture::LoadPngSize(Write(name, bytes), error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(Texture::LoadPngSize(dir_ / "missing.png", error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

// A header that claims more than the decoder should ever be asked to build: the load answers at once
// instead of allocating the picture and inflating it row by row.
TEST_F(TextureSizeTest, APictureTooLargeOrLargerThanItsDataCouldHoldIsRefusedBeforeDecoding)
{
    const auto WithData = [](std::vector<std::uint8_t> b, std::size_t extra)
    {
        b.insert(b.end(), {0, 0, 0, 0});  // the header chunk's check value, unread here
        b.resize(b.size() + extra, 0);
        return b;
    };
    // Each case meets a different limit. The wide picture has only 9000 pixels, so its width alone
    // is refused; 5000 by 5000 has sides shorter than that, so its 25,000,000 pixels are what is
    // too many. The thin one passes both, but its file is 29 + 4 + 400 = 433 bytes, and deflate
    // expands at most about 1032 times: some 447,000 bytes at best for 4,000,000 pixels.
    const std::vector<std::tuple<std::string, std::vector<std::uint8_t>, std::string>> cases = {
        {"tall.png", WithData(PngHead(1, 1u << 28), 400), "too large"},
        {"wide.png", WithData(PngHead(9000, 1), 400), "too large"},
        {"many.png", WithData(PngHead(5000, 5000), 400), "too large"},
        {"thin.png", WithData(PngHead(2000, 2000), 400), "too short"},
    };
    for (const auto& [name, bytes, why] : cases)
    {
        std::string error;
        EXPECT_EQ(Texture::DecodePng(bytes, name, error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
        // The file route must apply the same limits as decoding from memory.
        EXPECT_EQ(Texture::LoadPng(Write(name, bytes), error), nullptr) << name;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST_F(TextureSizeTest, AFifoNamedAsAPictureIsRefusedWithoutWaitingForAWriter)
{
    const auto fifo = dir_ / "pipe.png";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here. A loader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(Texture::LoadPng(fifo, error), nullptr);
    EXPECT_NE(error.find("pipe.png"), std::string::npos) << error;
    EXPECT_EQ(Texture::LoadPngSize(fifo, error), nullptr);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(TextureSizeTest, AnAtlasWithoutPixelsKeepsItsSpritesAndDecodesNothing)
{
    Write("hud.png", PngHead(128, 64));
    const std::string json =
        R"({"texture": "hud.png", "sprites": [{"name": "bar", "rect": [8, 4, 32, 16]}]})";
    const auto jsonPath = Write("hud.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    std::string error;
    // The last argument says whether pixels are wanted. With false the header of hud.png is
    // enough, and the texture still knows its size.
    const auto atlas = SpriteAtlas::Load(jsonPath, error, false);
    ASSERT_TRUE(atlas.has_value()) << error;
    const auto sprite = atlas->GetSprite("bar");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect.width, 32.0f);
    EXPECT_EQ(sprite->rect.height, 16.0f);
    EXPECT_EQ(sprite->texture->Width(), 128);
    EXPECT_TRUE(sprite->texture->Pixels().empty());
    // The same file has no picture data to decode: a load with pixels refuses it.
    EXPECT_FALSE(SpriteAtlas::Load(jsonPath, error, true).has_value());
}

// An atlas's picture lies beside it: a name that leads out of the atlas's folder is refused unread,
// naming it, whether by its spelling or through a link; what is no picture file is named as what it is.
TEST_F(TextureSizeTest, AnAtlasPictureOutsideTheAtlasFolderIsRefusedNamingIt)
{
    const auto atlases = dir_ / "Atlases";
    std::filesystem::create_directories(atlases);
    // This file has a good header and really exists, so the two cases that lead to it are refused
    // for where it lies and not for what it holds.
    Write("outside.png", PngHead(8, 8));
    std::filesystem::create_symlink(dir_ / "outside.png", atlases / "out.png");
    // The link points to itself, so following it can never end and the system gives up with the
    // error text expected below.
    std::filesystem::create_symlink("loop.png", atlases / "loop.png");
    ASSERT_EQ(::mkfifo((atlases / "pipe.png").c_str(), 0600), 0);
    // Reading /dev/zero never reaches an end, so it has to be refused by its kind before any bytes
    // are taken as a picture.
    std::filesystem::create_symlink("/dev/zero", atlases / "zero.png");
    const std::pair<std::string, std::string> cases[] = {
        {"/etc/passwd", "\"/etc/passwd\" is not a file name inside"},
        {"../outside.png", "\"../outside.png\" is not a file name inside"},
        {"out.png", "\"out.png\" leads through a link to"},
        {"loop.png", "Too many levels of symbolic links"},
        {"pipe.png", "is not a regular file"},
        {"zero.png", "is not a regular file"},
    };
    for (const auto& [texture, says] : cases)
    {
        const std::string json = R"({"texture": ")" + texture + R"(", "sprites": []})";
        const auto jsonPath = Write("Atlases/a.json", std::vector<std::uint8_t>(json.begin(), json.end()));
        // Both modes must refuse alike: reading only the size is no way round the check on the
        // folder.
        for (const bool pixels : {false, true})
        {
            std::string error;
            EXPECT_FALSE(SpriteAtlas::Load(jsonPath, error, pixels).has_value()) << texture;
            // The error starts with the atlas and the member at fault, so the reader is led to the
            // JSON file that holds the bad name.
            EXPECT_NE(error.find(jsonPath.string() + ": texture: "), std::string::npos) << error;
            EXPECT_NE(error.find(says), std::string::npos) << error;
        }
    }
}

// The sprites of two atlases, member by member (the same set of names, each with the same place).
void ExpectSameSprites(const SpriteAtlas& got, const SpriteAtlas& want, const std::string& what)
{
    // A difference in the names ends the function here, so the lookups below ask only for sprites
    // that both atlases have.
    ASSERT_EQ(got.SpriteNames(), want.SpriteNames()) << what;
    for (const std::string& name : want.SpriteNames())
    {
        const auto a = got.GetSprite(name);
        const auto b = want.GetSprite(name);
        EXPECT_EQ(a->name, b->name) << what;
        // The floats are compared exactly, so both routes have to round a number the same way. The
        // texture is left out on purpose of the comparison's scope: the callers give Parse a
        // texture object of their own.
        EXPECT_EQ(std::vector<float>({a->rect.x, a->rect.y, a->rect.width, a->rect.height, a->pivot.x,
                                      a->pivot.y, a->pixelsPerUnit}),
                  std::vector<float>({b->rect.x, b->rect.y, b->rect.width, b->rect.height, b->pivot.x,
                                      b->pivot.y, b->pixelsPerUnit}))
            << what << " " << name;
        EXPECT_EQ(a->border, b->border) << what << " " << name;
    }
}

// Load reads an atlas of the usual shape without a document, and a text just outside that shape
// through one: either way it gives the atlas, or the fault, that Parse gives for the same text.
TEST_F(TextureSizeTest, ALoadedAtlasIsTheOneItsTextParsesTo)
{
    Write("hud.png", PngHead(128, 64));
    const auto atlas = [](const std::string& sprites)
    { return R"({"texture": "hud.png", "sprites": [)" + sprites + "]}"; };
    // Nothing here says which texts are good; the test only asks that both routes agree, so a new
    // text needs no expected result. They vary the order of members, spacing, number forms,
    // escapes, repeated members and names, array lengths and trailing text. A float cannot hold
    // 123456789 and takes 123456792 instead, so that width also checks the rounding.
    const std::string texts[] = {
        atlas(
            R"({"name": "a", "rect": [1, 2, 3, 4], "border": [1, 2, 3, 4]}, {"name": "b", "rect": [0, -7, 123456789, 1]})"),
        atlas(R"({"rect": [0, 0, 2, 2], "name": "a"}, {"name": "a", "rect": [5, 5, 1, 1]})"),
        atlas(""),
        "\r\n\t " + atlas(R"( { "name" : "a" , "rect" : [ -0 , 0 , 1 , 1 ] } )") + " \n",
        R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]}], "texture": "hud.png"})",
        R"({"texture": "hud.png", "pixelsPerUnit": 4, "sprites": [{"name": "a", "rect": [0, 0, 1, 1]}]})",
        atlas(R"({"name": "a", "rect": [0.5, 0, 1, 1]})"),
        atlas(R"({"name": "a", "rect": [1e1, 0, 1, 1]})"),
        atlas(R"({"name": "a", "rect": [01, 0, 1, 1]})"),
        atlas(R"({"name": "a", "rect": [1234567890, 0, 1, 1]})"),
        atlas(R"({"name": "a\u0062/", "rect": [0, 0, 1, 1]})"),
        atlas("{\"name\": \"\xc3\xa9\", \"rect\": [0, 0, 1, 1]}"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, 1], "pivot": [0, 1]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 0, 1]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, -1]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, 1], "rect": [0, 0, 2, 2]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 1]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, 1, 1]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, 1]},)"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, 1], "border": [0, 0, 1]})"),
        atlas(R"({"rect": [0, 0, 1, 1]})"),
        atlas(R"({"name": "a", "rect": [0, 0, 1, 1]})") + " x",
        R"({"texture": "hud.png", "texture": "hud.png", "sprites": []})",
    };
    for (const std::string& text : texts)
    {
        const auto path = Write("hud.json", std::vector<std::uint8_t>(text.begin(), text.end()));
        std::string loadError;
        std::string parseError;
        const auto loaded = SpriteAtlas::Load(path, loadError, false);
        // Parse is given the same path as Load, since the errors are compared as whole strings and
        // have the path in them. The texture has the size that hud.png's header claims.
        const auto parsed =
            SpriteAtlas::Parse(text, std::make_shared<Texture>("hud", 128, 64), path.string(), parseError);
        // Once this holds, a loaded atlas means a parsed one too, so both can be dereferenced
        // below.
        ASSERT_EQ(loaded.has_value(), parsed.has_value()) << text << "\n" << loadError << parseError;
        EXPECT_EQ(loadError, parseError) << text;
        if (loaded)
        {
            EXPECT_EQ(loaded->Name(), "hud");
            ExpectSameSprites(*loaded, *parsed, text);
        }
    }
}

TEST(SpriteAtlasFiles, EveryShippedAtlasLoadsAsItsTextParses)
{
    int atlases = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Atlases"))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        ++atlases;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto loaded = SpriteAtlas::Load(entry.path(), error, false);
        ASSERT_TRUE(loaded.has_value()) << error;
        // The 8 by 8 texture is not the atlas's real picture; only the sprites' own data is
        // compared.
        const auto parsed =
            SpriteAtlas::Parse(text, std::make_shared<Texture>("t", 8, 8), entry.path().string(), error);
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_GT(loaded->SpriteCount(), 0u) << entry.path();
        ExpectSameSprites(*loaded, *parsed, entry.path().string());
    }
    // The loop would pass without checking anything if the folder held no atlases, so a least
    // number is asked for.
    EXPECT_GE(atlases, 4);
}

// Each sprite entry's members, and the first bad entry named by its place and member.
TEST(SpriteAtlasEntries, ReadEachMemberAndNameTheFirstBadEntry)
{
    struct Case
    {
        // The text of the entries alone; it is placed between the brackets of the sprites array
        // below.
        const char* sprites;
        std::string error;  // empty: parses
    };
    // Places count from 0, so the second entry is sprites[1]. An entry that is an array and not an
    // object is reported as lacking its name. The border's 1e300 is valid JSON but far beyond the
    // largest float, about 3.4e38, so it is refused and not turned into infinity.
    const Case cases[] = {
        {R"({"name": "a", "rect": [1, 2, 3, 4], "pivot": [0, 1], "border": [1, 2, 3, 4]}, {"name": "b", "rect": [0, 0, 1, 1]})",
         ""},
        {R"({"name": "a", "rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]})",
         "t: sprites[1].name: expected a string"},
        {R"({"name": 3, "rect": [0, 0, 1, 1]})", "t: sprites[0].name: expected a string"},
        {R"(["name", "a"])", "t: sprites[0].name: expected a string"},
        {R"({"name": "a"})", "t: sprites[0].rect: expected [x, y, width, height] with a positive size"},
        {R"({"name": "a", "rect": [0, 0, 0, 1]})",
         "t: sprites[0].rect: expected [x, y, width, height] with a positive size"},
        {R"({"name": "a", "rect": [0, 0, 1, 1], "pivot": [0]})", "t: sprites[0].pivot: expected [x, y]"},
        {R"({"name": "a", "rect": [0, 0, 1, 1], "border": [0, 0, 1e300, 0]})",
         "t: sprites[0].border: expected [left, bottom, right, top]"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const auto atlas =
            SpriteAtlas::Parse(std::string(R"({"pixelsPerUnit": 2, "sprites": [)") + c.sprites + "]}",
                               std::make_shared<Texture>("t", 8, 8), "t", error);
        EXPECT_EQ(atlas.has_value(), c.error.empty()) << c.sprites;
        // The whole message is compared, with the "t" passed to Parse as its start; a case that
        // parses must leave the error empty.
        EXPECT_EQ(error, c.error) << c.sprites;
        if (atlas)
        {
            // Only the first case parses, so these values are its own. A further good case would
            // have to hold the same ones.
            const auto a = atlas->GetSprite("a");
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->rect.x, 1.0f);
            EXPECT_EQ(a->rect.height, 4.0f);
            EXPECT_EQ(a->pivot.y, 1.0f);
            EXPECT_EQ(a->border[2], 3.0f);
            EXPECT_EQ(a->pixelsPerUnit, 2.0f);
            // The entry b gives no pivot, so it gets the default of 0.5.
            EXPECT_EQ(atlas->GetSprite("b")->pivot.x, 0.5f);
        }
    }
}

}  // namespace
}  // namespace dm::engine::render
