// The file system by name through the one door, as every platform has it:
// names in UTF-8 (accents, CJK, spaces), listing, looking at and reading a
// file whole, the working folder, and a name's parts.
#include "runtime/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/file_ops.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Written as escapes so that the bytes stay UTF-8 whatever encoding the compiler assumes for the
// source. No escape is followed by a hex digit, which would be read into it.
const std::string kAccented = "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac";  // "Café 日本"
const std::string kSaved = "sauv\xc3\xa9 \xc3\xb8.dbs";                // "sauvé ø.dbs"

// A path built from a u8string is taken as UTF-8 on every platform; built from a plain
// std::string, Windows would read it in the active code page.
fs::path Utf8Path(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Each test gets a fresh temporary folder holding one accented folder with one ten-byte file in
// it. The sizes, the contents and the listings expected below all rest on that.
class FileSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(dir_.Path() / Utf8Path(kAccented));
        // The folder has to exist first, since a stream creates only the file. The stream is a
        // temporary, closed at the end of the statement, so the ten bytes are written out before a
        // test starts.
        std::ofstream(dir_.Path() / Utf8Path(kAccented) / Utf8Path(kSaved), std::ios::binary)
            << "0123456789";
    }
    // The folder's name as the program holds it: UTF-8.
    std::string folder() const {
        // u8string() yields char8_t, which does not convert to std::string, so the bytes are
        // copied over one by one.
        const std::u8string base = dir_.Path().u8string();
        return std::string(base.begin(), base.end()) + rt::NameSeparator() + kAccented;
    }
    std::string saved() const { return folder() + rt::NameSeparator() + kSaved; }

    testing_support::TTempDir dir_;
};

TEST_F(FileSystem, AFolderOfAccentedNamesIsListedInUtf8) {
    std::ofstream(Utf8Path(folder() + rt::NameSeparator() + "\xe6\x96\xb0 x.json"))
        << "{}";  // "新 x.json"
    std::vector<std::string> names;
    ASSERT_EQ(rt::ListDirectory(folder(), names), 0);
    // The order of a listing is up to the file system. Strings compare as unsigned bytes, so the s
    // of kSaved (0x73) sorts before the 0xe6 that starts the other name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kSaved, "\xe6\x96\xb0 x.json"}));
    // names still holds two entries here, so the check after this one shows that a failed listing
    // empties it and leaves no stale names.
    EXPECT_LT(rt::ListDirectory(folder() + rt::NameSeparator() + "missing", names), 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(FileSystem, AFileIsLookedAtAndReadWholeOrUpToTheBoundAndOne) {
    struct stat info {};
    ASSERT_EQ(rt::StatName(saved(), info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 10);
    EXPECT_GT(info.st_mtime, 0);  // not 1970
    ASSERT_EQ(rt::StatName(folder(), info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_TRUE(rt::EntryExists(saved()));
    EXPECT_FALSE(rt::EntryExists(saved() + "x"));

    std::string bytes;
    EXPECT_EQ(rt::ReadWholeFile(saved(), 100, bytes), 0);
    EXPECT_EQ(bytes, "0123456789");
    // With a bound of 4 five bytes come back, so a caller sees from the size alone that the file
    // goes on. A file of exactly the bound, as with 10 below, comes back with no extra byte and is
    // known to be whole.
    EXPECT_EQ(rt::ReadWholeFile(saved(), 4, bytes), 0);
    EXPECT_EQ(bytes, "01234");  // one more than the bound: there is more
    EXPECT_EQ(rt::ReadWholeFile(saved(), 10, bytes), 0);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(rt::ReadWholeFile(folder(), 100, bytes), -EISDIR);
    EXPECT_EQ(rt::ReadWholeFile(saved() + "x", 100, bytes), -ENOENT);
}

TEST_F(FileSystem, ARelativeNameIsMadeAbsoluteInTheWorkingFolder) {
    const testing_support::TWorkingDir inside{Utf8Path(folder())};
    std::string here;
    ASSERT_EQ(rt::CurrentDirectory(here), 0);
    // The name is tested by what it leads to: the saved file must be found under it.
    EXPECT_TRUE(rt::EntryExists(here + rt::NameSeparator() + kSaved)) << here;
    std::string absolute;
    ASSERT_EQ(rt::AbsoluteName("new.dbs", absolute), 0);
    EXPECT_EQ(absolute, here + rt::NameSeparator() + "new.dbs");
    // A name that is already absolute comes back unchanged, with no working folder put before it.
    ASSERT_EQ(rt::AbsoluteName(saved(), absolute), 0);
    EXPECT_EQ(absolute, saved());
}

// A folder whose name is longer than the 260 characters of Windows' old limit
// (and of many a tool): listed, looked at, opened and read by its full name.
TEST_F(FileSystem, AFolderLongerThanTheOldWindowsLimitIsListedAndItsFilesRead) {
    std::string deep = folder();
    for (int i = 0; i < 4; ++i) {
        // Each turn adds a separator, 90 letters, a space and a two-byte letter: 94 bytes, so 376
        // after four turns. Each single name stays at 93 bytes, below the usual limit of 255 for
        // one name.
        deep += rt::NameSeparator() + std::string(90, static_cast<char>('a' + i)) + " \xc3\xa9";
        std::filesystem::create_directory(Utf8Path(deep));
    }
    ASSERT_GT(deep.size(), 300u);
    const std::string game = deep + rt::NameSeparator() + kSaved;
    std::ofstream(Utf8Path(game), std::ios::binary) << "0123456789";
    // Asked of the standard library, so that a folder that could not be set up is not taken for a
    // failure of the calls tested below.
    ASSERT_TRUE(std::filesystem::exists(Utf8Path(game)));

    std::vector<std::string> names;
    EXPECT_EQ(rt::ListDirectory(deep, names), 0);
    EXPECT_EQ(names, std::vector<std::string>{kSaved});
    struct stat info {};
    EXPECT_EQ(rt::StatName(game, info), 0);
    EXPECT_EQ(info.st_size, 10);
    EXPECT_TRUE(rt::EntryExists(game));
    std::string bytes;
    EXPECT_EQ(rt::ReadWholeFile(game, 100, bytes), 0);
    EXPECT_EQ(bytes, "0123456789");
    const int fd = rt::SystemFileOps().Open(game, O_RDONLY | O_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    if (fd >= 0) rt::SystemFileOps().Close(fd);

    // Entered only now, so that the calls above had to work from the full name and not from a
    // working folder close to the file.
    const testing_support::TWorkingDir inside{Utf8Path(deep)};
    std::string here;
    EXPECT_EQ(rt::CurrentDirectory(here), 0);
    EXPECT_EQ(here, deep);
}

// The environment comes as UTF-8 (on Windows read as UTF-16).
TEST(Environment, AVariableIsReadAsUtf8AndAMissingOneIsNothing) {
    const std::string value = kAccented + " " + kSaved;
#ifdef _WIN32
    // On Windows the path turns UTF-8 into UTF-16, and the wide call stores it without a detour
    // through the code page.
    const std::wstring wide = fs::path(Utf8Path(value)).wstring();
    ASSERT_EQ(_wputenv_s(L"PARTYEDIT_TEST_VALUE", wide.c_str()), 0);
#else
    ASSERT_EQ(::setenv("PARTYEDIT_TEST_VALUE", value.c_str(), 1), 0);
#endif
    EXPECT_EQ(rt::EnvironmentVariable("PARTYEDIT_TEST_VALUE"), value);
    EXPECT_EQ(rt::EnvironmentVariable("PARTYEDIT_TEST_NOT_SET"), std::nullopt);
}

TEST(NameParts, AreSplitAtTheLastSeparatorAndARootKeepsItsOwn) {
    struct Case {
        std::string name, folder, last;
    };
    // Repeated separators count as one and are dropped from the folder, but a root keeps its own,
    // or /x would seem to lie in no folder. A name ending in a separator has an empty last part.
    std::vector<Case> cases = {
        {"new.dbs", "", "new.dbs"}, {"a/b.dbs", "a", "b.dbs"},
        {"a//b", "a", "b"},         {"/x", "/", "x"},
        {"dir/", "dir", ""},        {"dir/.", "dir", "."},
        {"/a/b/c", "/a/b", "c"},    {"\xc3\xa9/\xe6\x97\xa5", "\xc3\xa9", "\xe6\x97\xa5"},
    };
    if (rt::NameSeparator() == '\\') {
        cases.insert(cases.end(), {{"C:\\x.dbs", "C:\\", "x.dbs"},
                                   {"C:x.dbs", "C:", "x.dbs"},
                                   {"a\\b\\c", "a\\b", "c"},
                                   {"a/b\\c", "a/b", "c"}});
    } else {
        cases.push_back({"a\\b", "", "a\\b"});  // a POSIX name may hold a backslash
    }
    for (const Case& c : cases) {
        const rt::TNameParts parts = rt::SplitName(c.name);
        EXPECT_EQ(parts.folder, c.folder) << c.name;
        EXPECT_EQ(parts.last, c.last) << c.name;
    }
}

}  // namespace
