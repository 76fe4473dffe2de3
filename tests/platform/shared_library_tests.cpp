// The loader the window display and the archive readers share: the first
// name that loads is taken, a library that is not there or lacks a function
// is said with the reason, and nothing is loaded before it is asked for.

#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "describe/libarchive_library.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using ZlibVersion = const char*();

// libz is always there: the program itself needs it.
TEST(SharedLibrary, TakesTheFirstNameThatLoadsAndFindsItsFunctions) {
  SharedLibrary zlib({"libvorlane-not-there.so.1", "libz.so.1"}, "zlib cannot be loaded");
  ZlibVersion* version = nullptr;
  zlib.Find(version, "zlibVersion");
  EXPECT_EQ(zlib.Failure(), "");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version()).substr(0, 1), "1");
}

TEST(SharedLibrary, SaysWhyNoNameLoads) {
  testing::TempDir dir;
  dir.WriteFile("libbroken.so", "");  // a broken install: a file that is no library
  const std::string broken = dir.Path("libbroken.so");
  SharedLibrary none({"libvorlane-not-there.so.1", broken.c_str()}, "nothing cannot be loaded");
  ZlibVersion* version = nullptr;
  none.Find(version, "zlibVersion");
  EXPECT_EQ(version, nullptr);
  const std::string& failure = none.Failure();
  EXPECT_TRUE(failure.starts_with("nothing cannot be loaded (libvorlane-not-there.so.1: ")) << failure;
  EXPECT_NE(failure.find("; " + broken + ": "), std::string::npos) << failure;
  EXPECT_TRUE(failure.ends_with(")")) << failure;
}

TEST(SharedLibrary, NamesTheFirstFunctionItLacks) {
  SharedLibrary zlib({"libz.so.1"}, "zlib cannot be loaded");
  ZlibVersion* version = nullptr;
  ZlibVersion* first_missing = nullptr;
  ZlibVersion* second_missing = nullptr;
  zlib.Find(version, "zlibVersion");
  zlib.Find(first_missing, "vorlane_no_such_function");
  zlib.Find(second_missing, "vorlane_nor_this_one");
  EXPECT_NE(version, nullptr);
  EXPECT_EQ(first_missing, nullptr);
  EXPECT_EQ(zlib.Failure(), "libz.so.1 has no vorlane_no_such_function");
}

bool Mapped(std::string_view library) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(library) != std::string::npos;
}

// Each test runs in a process of its own: libarchive is mapped at the
// loader's first call and not before (the tests, like the program, do not
// link it).
TEST(SharedLibrary, LibArchiveIsMappedAtItsFirstLoadOnly) {
  EXPECT_FALSE(Mapped("libarchive"));
  std::string why;
  const LibArchive* library = LoadLibArchive(why);
  ASSERT_NE(library, nullptr) << why;
  EXPECT_EQ(Mapped("libarchive"), !kLibArchiveLinked);  // linked in: never mapped
  EXPECT_NE(library->archive_read_new, nullptr);
  EXPECT_EQ(LoadLibArchive(why), library);  // kept: loaded once
}

}  // namespace
}  // namespace vorlane
