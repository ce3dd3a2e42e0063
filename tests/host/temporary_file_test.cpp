/*
 * Checks where temporary files are created and that they can be written in binary. With an empty
 * folder path the location follows the scoped temporary folder setting; an explicit folder is used
 * as given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "ZUNOTemporaryFile.h"

TEST(TemporaryFile, UniqueFilesUnderTmpDirWritableWithOpenFile) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  ScopedTmpDir env(tmp.path().string());
  ZUNOTemporaryFile a(ZUNOFilePath(), __FILE__, __LINE__);
  ZUNOTemporaryFile b(ZUNOFilePath(), __FILE__, __LINE__);
  std::string pa = a.GetPath().GetPath().toUTF8(), pb = b.GetPath().GetPath().toUTF8();
  ASSERT_FALSE(pa.empty());
  EXPECT_NE(pa, pb);
  EXPECT_EQ(std::filesystem::path(pa).parent_path(), tmp.path());
  // The file already exists, empty, once the object has been constructed.
  EXPECT_EQ(std::filesystem::file_size(pa), 0u);

  FILE* f = a.GetPath().OpenFile("wb");
  ASSERT_NE(f, nullptr);
  // Contains line feed, carriage return and 0x1A, bytes that a text-mode stream may alter on some
  // platforms.
  const unsigned char bytes[] = {0x00, 0x0A, 0x0D, 0xFF, 0x1A};
  EXPECT_EQ(std::fwrite(bytes, 1, sizeof bytes, f), sizeof bytes);
  std::fclose(f);
  EXPECT_EQ(std::filesystem::file_size(pa), sizeof bytes);
}

TEST(TemporaryFile, ExplicitFolderAndMissingFolder) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  ZUNOTemporaryFile in(ZUNOFilePath(ZUNOString::FromUTF8(tmp.path().string())), __FILE__, __LINE__);
  EXPECT_EQ(std::filesystem::path(in.GetPath().GetPath().toUTF8()).parent_path(), tmp.path());

  ScopedTmpDir env((tmp.path() / "absent").string());
  ZUNOTemporaryFile none(ZUNOFilePath(), __FILE__, __LINE__);
  // When the folder does not exist, the failure shows as an empty path, and OpenFile on it returns
  // null.
  EXPECT_TRUE(none.GetPath().IsEmpty());
  EXPECT_EQ(none.GetPath().OpenFile("wb"), nullptr);
}
