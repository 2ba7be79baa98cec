#include "core/storage/FileHelper.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class FileHelperTest : public dm::tests::ScratchFolder
{
protected:
    std::vector<std::string> Tree(const fs::path& folder) const
    {
        std::vector<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(folder))
        {
            entries.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(FileHelperTest, Md5OfBytesIsUpperCaseAndOfAFileLowerCase)
{
    Put(Path("abc"), "abc");
    EXPECT_EQ(FileHelper::getMD5Hash(Bytes("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(FileHelper::GetMD5HashFromFile(Path("abc")), "900150983cd24fb0d6963f7d28e17f72");
    try
    {
        FileHelper::GetMD5HashFromFile(Path("missing"));
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_TRUE(std::string(e.what()).starts_with("GetMD5HashFromFile() fail,error:")) << e.what();
    }
}

TEST_F(FileHelperTest, ListsFilesByExactExtensionInOneFolderOnly)
{
    for (const char* f : {"a.txt", "b.TXT", "c.txt.bak", "sub/d.txt"})
    {
        Put(Path(f), "x");
    }
    EXPECT_EQ(FileHelper::getAllFileByDirectory(root_.string(), ".txt"),
              std::vector<std::string>{Path("a.txt")});
    EXPECT_TRUE(FileHelper::getAllFileByDirectory(Path("missing"), ".txt").empty());

    Put(Path("sub/e.meta"), "x");
    Put(Path("sub/f.s.xml"), "x");
    std::vector<fs::path> files;
    FileHelper::ListFiles(root_, files);
    EXPECT_EQ(files.size(), 4u);
    const auto before = FileHelper::q.size();
    FileHelper::ListFiles(root_ / "sub");
    EXPECT_EQ(FileHelper::q.size(), before + 1);
    EXPECT_EQ(FileHelper::q.back(), Path("sub/d.txt"));
}

TEST_F(FileHelperTest, CopyDirectoryMakesANamedSubfolderAndSkipsDsEntries)
{
    for (const char* f : {"a/x.txt", "a/.DS_Store", "a/in/y.txt", "a/in/deep/z.txt"})
    {
        Put(Path(f), f);
    }
    fs::create_directories(Path("b"));
    FileHelper::CopyDirectory(Path("a"), Path("b"));
    EXPECT_EQ(Tree(Path("b")), (std::vector<std::string>{"a/", "a/in/", "a/in/deep/", "a/in/deep/z.txt",
                                                         "a/in/y.txt", "a/x.txt"}));
    EXPECT_EQ(Get(Path("b/a/in/deep/z.txt")), "a/in/deep/z.txt");
}

TEST_F(FileHelperTest, DeleteOperationsEmptyOrRemoveFolders)
{
    for (const char* f : {"keep/one/two/three/f", "keep/file", "keep/empty/"})
    {
        fs::create_directories(Path(f).ends_with('/') ? Path(f) : fs::path(Path(f)).parent_path().string());
        if (!std::string(f).ends_with('/'))
        {
            Put(Path(f), "x");
        }
    }
    fs::permissions(Path("keep/file"), fs::perms::owner_read, fs::perm_options::replace);
    FileHelper::DeleteFolder(Path("keep"));
    EXPECT_TRUE(fs::is_directory(Path("keep")));
    EXPECT_TRUE(fs::is_empty(Path("keep")));

    Put(Path("gone/f"), "x");
    Put(Path("gone.meta"), "x");
    FileHelper::DeleteFolderAndFile(Path("gone"));
    EXPECT_FALSE(fs::exists(Path("gone")));
    EXPECT_FALSE(fs::exists(Path("gone.meta")));

    Put(Path("d/f"), "x");
    FileHelper::Delete(Path("d"));
    EXPECT_FALSE(fs::exists(Path("d")));
    Put(Path("plain"), "x");
    FileHelper::Delete(Path("plain"));
    EXPECT_FALSE(fs::exists(Path("plain")));
}

TEST_F(FileHelperTest, ByteAndTextWritesReplaceAppendAndReportFailures)
{
    Put(Path("ten"), "0123456789");
    EXPECT_TRUE(FileHelper::WriteBytes(Path("ten"), Bytes("ab")));
    EXPECT_EQ(Get(Path("ten")), "ab");
    EXPECT_FALSE(FileHelper::WriteBytes(Path("no/such/f"), Bytes("ab")));
    EXPECT_FALSE(FileHelper::ReadBytes(Path("missing")).has_value());
    EXPECT_EQ(FileHelper::ReadBytes(Path("ten")), Bytes("ab"));

    FileHelper::WriteByteToFileByAdd(Path("ten"), Bytes("cdef"), 2);
    FileHelper::WriteByteToFileByAdd(Path("ten"), Bytes("zz"), 0);
    EXPECT_EQ(Get(Path("ten")), "abcd");

    FileHelper::WriteTextFile(Path("t"), "line1\r\nline2\n");
    EXPECT_EQ(FileHelper::ReadTextFileByLine(Path("t")), (std::vector<std::string>{"line1", "line2"}));
    EXPECT_THROW(FileHelper::ReadTextFileByLine(Path("missing")), std::runtime_error);
    EXPECT_EQ(FileHelper::ReadTextFile(Path("missing")), "");

    FileHelper::CopyFile(Path("t"), Path("made/for/copy/t"));
    EXPECT_EQ(Get(Path("made/for/copy/t")), "line1\r\nline2\n");
    EXPECT_TRUE(FileHelper::Move(Path("made/for/copy/t"), Path("moved")));
    EXPECT_FALSE(FileHelper::Move(Path("made/for/copy/t"), Path("moved2")));
    EXPECT_TRUE(FileHelper::Copy(Path("moved"), Path("ten")));
    EXPECT_FALSE(FileHelper::Copy(Path("missing"), Path("ten")));
}
