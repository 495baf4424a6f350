#include "core/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ChangeFileExt, ReplacesOrAppendsTheExtension) {
    EXPECT_EQ(ChangeFileExt("/opt/p/petariko", ".INI"), "/opt/p/petariko.INI");
    EXPECT_EQ(ChangeFileExt("/opt/p/petariko.exe", ".dat"), "/opt/p/petariko.dat");
    EXPECT_EQ(ChangeFileExt("/opt/p.d/petariko", ".LOG"), "/opt/p.d/petariko.LOG");
    EXPECT_EQ(ChangeFileExt("/home/u/memo.LOG", ".lbk"), "/home/u/memo.lbk");
    EXPECT_EQ(ChangeFileExt("a.b.c", ".bak"), "a.b.bak");
}

TEST(ExtractFilePath, KeepsTheTrailingSeparator) {
    EXPECT_EQ(ExtractFilePath("/opt/p/petariko"), "/opt/p/");
    EXPECT_EQ(ExtractFilePath("petariko"), "");
    EXPECT_EQ(ExtractFilePath("/x"), "/");
}

TEST(ExtractFileExt, TakesTheLastDotAfterTheLastSeparator) {
    EXPECT_EQ(ExtractFileExt("/pics/PHOTO.BMP"), ".BMP");
    EXPECT_EQ(ExtractFileExt("/pics/photo.Bmp"), ".Bmp");
    EXPECT_EQ(ExtractFileExt("/docs/readme"), "");
    EXPECT_EQ(ExtractFileExt("/PICS.BMP/README"), "");
    EXPECT_EQ(ExtractFileExt("C:\\PICS.BMP\\README"), "");
    EXPECT_EQ(ExtractFileExt("a.tar.gz"), ".gz");
    EXPECT_TRUE(SameTextAscii(ExtractFileExt("x/photo.bMp"), ".bmp"));
    EXPECT_FALSE(SameTextAscii(".bmpx", ".bmp"));
}

TEST(BrowseStartFolder, UsesAnExistingFolderOfTheTypedPath) {
    const auto isDir = [](const std::string& p) { return p == "/home/u/notes"; };
    EXPECT_EQ(BrowseStartFolder("/home/u/notes/memo.dat", "/fallback", isDir), "/home/u/notes");
    EXPECT_EQ(BrowseStartFolder("/gone/memo.dat", "/fallback", isDir), "/fallback");
    EXPECT_EQ(BrowseStartFolder("", "/fallback", isDir), "/fallback");
}

TEST(ProgramFilesBase, BesideTheExecutableUnlessItsFolderIsReadOnly) {
    HomeEnvironment env{"/opt/petariko/petariko", "", "/home/u",
                        [](const std::string& f) { return f == "/opt/petariko/"; }};
    EXPECT_EQ(ProgramFilesBase(env), "/opt/petariko/petariko");

    env.isWritableFolder = [](const std::string&) { return false; };
    EXPECT_EQ(ProgramFilesBase(env), "/home/u/.local/share/petariko/petariko");
    env.xdgDataHome = "/data";
    EXPECT_EQ(ProgramFilesBase(env), "/data/petariko/petariko");
    env.xdgDataHome = "relative";  // not absolute: ignored as the XDG rules say
    EXPECT_EQ(ProgramFilesBase(env), "/home/u/.local/share/petariko/petariko");
}

}  // namespace
