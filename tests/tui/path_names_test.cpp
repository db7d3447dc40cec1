// The file dialog's arithmetic of names, for POSIX names and for Windows
// names (drives, either separator), on every system: bytes only.
#include "tui/controls/path_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tui;

namespace {

// The first value is the separator that results are written with. With the second one true, as the
// cases below show, drives are known and either separator is read: "C:/a/b/" becomes "C:\a\b".
constexpr TPathStyle kPosix{'/', false};
constexpr TPathStyle kWindows{'\\', true};

// What ".." does depends on what stands before it: it removes a named part, vanishes at a root
// ("/.." is "/"), and stays in a relative path with nothing left to remove ("../../x"). A relative
// path that cancels out becomes ".", not an empty string.
TEST(PathNames, AreMadeNormalWithoutDotsDoubledSeparatorsOrATrailingOne) {
    struct Case {
        TPathStyle style;
        std::string path, normal;
    };
    const std::vector<Case> cases = {
        {kPosix, "/a/b/../c/./", "/a/c"},
        {kPosix, "/..", "/"},
        {kPosix, "//a//b", "/a/b"},
        {kPosix, ".", "."},
        {kPosix, "./..", ".."},
        {kPosix, "a/..", "."},
        {kPosix, "../../x", "../../x"},
        {kPosix, "a\\b", "a\\b"},  // a POSIX name may hold a backslash
        {kPosix, "/Caf\xc3\xa9 \xe6\x97\xa5/../s\xc3\xa9", "/s\xc3\xa9"},
        {kWindows, "C:\\Users\\Jos\xc3\xa9\\..\\x", "C:\\Users\\x"},
        {kWindows, "C:/a/b/", "C:\\a\\b"},
        {kWindows, "C:\\..", "C:\\"},
        {kWindows, "c:", "c:"},
        {kWindows, "\\a\\.\\b", "\\a\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalPath(c.path, c.style), c.normal) << c.path;
}

// A rooted second part replaces the first, and a root gets no second separator. An empty folder
// part means that none was given, which differs from the root "/".
TEST(PathNames, AreJoinedSplitAndTheirRootsKnown) {
    EXPECT_EQ(joinPath("/a", "b", kPosix), "/a/b");
    EXPECT_EQ(joinPath("/", "b", kPosix), "/b");
    EXPECT_EQ(joinPath("/a", "/b", kPosix), "/b");
    EXPECT_EQ(joinPath(".", "b c", kPosix), "./b c");
    EXPECT_EQ(joinPath("C:\\a", "b", kWindows), "C:\\a\\b");
    EXPECT_EQ(joinPath("C:\\a", "D:\\b", kWindows), "D:\\b");
    EXPECT_EQ(joinPath("C:\\", "b", kWindows), "C:\\b");

    EXPECT_EQ(lastPart("/a/b.dbs", kPosix), "b.dbs");
    EXPECT_EQ(folderPart("/a/b.dbs", kPosix), "/a");
    EXPECT_EQ(folderPart("/b.dbs", kPosix), "/");
    EXPECT_EQ(folderPart("b.dbs", kPosix), "");
    EXPECT_EQ(lastPart("C:\\a\\*.dbs", kWindows), "*.dbs");
    EXPECT_EQ(folderPart("C:\\*.dbs", kWindows), "C:\\");
    EXPECT_EQ(folderPart("C:/a/b", kWindows), "C:\\a");

    EXPECT_TRUE(isRootPath("/", kPosix));
    EXPECT_FALSE(isRootPath(".", kPosix));
    EXPECT_FALSE(isRootPath("/a", kPosix));
    EXPECT_TRUE(isRootPath("C:\\", kWindows));
    EXPECT_FALSE(isRootPath("C:\\a", kWindows));

    EXPECT_FALSE(hasFolderPart("*.dbs", kPosix));
    EXPECT_TRUE(hasFolderPart("a/*.dbs", kPosix));
    EXPECT_FALSE(hasFolderPart("a\\*.dbs", kPosix));
    EXPECT_TRUE(hasFolderPart("a\\*.dbs", kWindows));
    // A drive alone counts as a folder part, even with no separator after it.
    EXPECT_TRUE(hasFolderPart("C:*.dbs", kWindows));
}

}  // namespace
