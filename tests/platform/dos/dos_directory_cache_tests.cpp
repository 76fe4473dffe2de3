// The listing cache and the passes of the DOS services: what a listing
// holds, which entries it takes without a look of their own, how often a
// folder is checked against the host within a pass and outside one, what a
// pass sees of changes made meanwhile, and the cache's memory.

#include "platform/dos/dos_directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos_test_drive.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::SearchNames;

// A directory changed a moment ago is read again at its next check (the
// host's clock may not have ticked yet); set well into the past, its
// listing is one the cache may keep.
void AgeDirectory(const std::string& path, time_t seconds = 1'000'000'000) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class DirectoryCacheTest : public DosOnTempDrive {
 protected:
  PathResolver& resolver() { return dos_->resolver(); }
  HostErrorNote host_errors;

  bool Exists(std::string_view path) {
    uint8_t attributes = 0;
    return dos_->GetAttributes(path, attributes, AttributeDetail::KindOnly) == DosError::None;
  }

  // A folder on C: with files F0.TXT ... that the cache may keep. Their
  // host names are in lower case (f0.txt), so DOS finds them through the
  // folder's listing alone: an upper-case 8.3 name it asks the host for.
  void AgedFolder(const std::string& folder, int files) {
    temp_.MakeDir("c/" + folder);
    for (int i = 0; i < files; ++i) Write(folder + "/f" + std::to_string(i) + ".txt", "x");
    AgeDirectory(Host(folder));
    AgeDirectory(Host(""));
  }
};

TEST_F(DirectoryCacheTest, AListingHoldsEveryNameOnceAndFindsItByEitherName) {
  Write("D/README.TXT", "plain");
  Write("D/Long File Name.txt", "long");
  Write("D/caf\xC3\xA9.txt", "cafe");
  temp_.MakeDir("c/D/SUB");
  std::filesystem::create_symlink("README.TXT", Host("D/LINK.TXT"));
  DirectoryListing listing;
  ASSERT_EQ(ReadHostDirectory(Host("D"), listing, host_errors), DosError::None);

  ASSERT_EQ(listing.count(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"CAF\x90.TXT", "caf\xC3\xA9.txt"},
                                                                     {"LINK.TXT", "LINK.TXT"},
                                                                     {"LON~04ZC.TXT", "Long File Name.txt"},
                                                                     {"README.TXT", "README.TXT"},
                                                                     {"SUB", "SUB"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(listing.DosNameAt(i), expected[i].first);
    EXPECT_EQ(listing.HostNameAt(i), expected[i].second);
    EXPECT_EQ(listing.Find(expected[i].first), i);
    EXPECT_EQ(listing.FindHostName(expected[i].second), i);
    EXPECT_EQ(listing.IsDirectoryAt(i), expected[i].first == "SUB");
  }
  EXPECT_EQ(listing.Find("LONG FILE NAME.TXT"), DirectoryListing::kNotFound) << "host names are not DOS names";
  EXPECT_EQ(listing.Find("NONE.TXT"), DirectoryListing::kNotFound);
}

// Some file systems give no type with the entries: then, as for a link,
// the entry itself says what it is, and only files and directories count.
TEST_F(DirectoryCacheTest, AnEntryOfUnknownTypeIsLookedAt) {
  Write("D/FILE.TXT", "f");
  temp_.MakeDir("c/D/DIR");
  std::filesystem::create_symlink("FILE.TXT", Host("D/TOFILE"));
  std::filesystem::create_symlink("DIR", Host("D/TODIR"));
  std::filesystem::create_symlink("gone", Host("D/BROKEN"));
  ASSERT_EQ(mkfifo(Host("D/FIFO").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sock_path = Host("D/SOCK");
  ASSERT_LT(sock_path.size(), sizeof address.sun_path);
  sock_path.copy(address.sun_path, sock_path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  struct Case {
    const char* name;
    bool visible;
    bool is_directory;
  };
  const Case cases[] = {{"FILE.TXT", true, false}, {"DIR", true, true},      {"TOFILE", true, false},
                        {"TODIR", true, true},     {"BROKEN", false, false}, {"FIFO", false, false},
                        {"SOCK", false, false},    {"MISSING", false, false}};
  const int dir = open(Host("D").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  for (const Case& c : cases) {
    for (unsigned char type : {static_cast<unsigned char>(DT_UNKNOWN), static_cast<unsigned char>(DT_LNK)}) {
      bool is_directory = !c.is_directory;
      EXPECT_EQ(VisibleHostEntry(dir, c.name, type, is_directory), c.visible) << c.name << " type " << int(type);
      if (c.visible) {
        EXPECT_EQ(is_directory, c.is_directory) << c.name << " type " << int(type);
      }
    }
  }
  // The types a directory gives are taken as they are, without a look.
  bool is_directory = false;
  EXPECT_TRUE(VisibleHostEntry(dir, "MISSING", DT_DIR, is_directory));
  EXPECT_TRUE(is_directory);
  EXPECT_FALSE(VisibleHostEntry(dir, "FILE.TXT", DT_FIFO, is_directory));
  EXPECT_FALSE(VisibleHostEntry(dir, "FILE.TXT", DT_CHR, is_directory));
  close(dir);
  close(sock);

  DirectoryListing listing;
  ASSERT_EQ(ReadHostDirectory(Host("D"), listing, host_errors), DosError::None);
  std::vector<std::string> names;
  for (size_t i = 0; i < listing.count(); ++i) names.emplace_back(listing.DosNameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"DIR", "FILE.TXT", "TODIR", "TOFILE"}));
}

TEST_F(DirectoryCacheTest, WithinAPassEachFolderIsCheckedOnce) {
  AgedFolder("AREA", 50);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(Exists("C:\\AREA\\F" + std::to_string(i) + ".TXT"));
  const size_t read = resolver().listings_read();
  EXPECT_EQ(read, 2u) << "the root and AREA";
  // Outside a pass every lookup checks the folders on its way.
  size_t checks = resolver().status_checks();
  ASSERT_TRUE(Exists("C:\\AREA\\F1.TXT"));
  EXPECT_EQ(resolver().status_checks(), checks + 2);

  for (int pass = 0; pass < 2; ++pass) {
    checks = resolver().status_checks();
    const DosPass in_pass(*dos_);
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(Exists("C:\\AREA\\F" + std::to_string(i) + ".TXT"));
      ASSERT_FALSE(Exists("C:\\AREA\\G" + std::to_string(i) + ".TXT"));
      ASSERT_EQ(SearchNames(*dos_, "C:\\AREA\\F1.TXT", 0), std::vector<std::string>{"F1.TXT"});
    }
    EXPECT_EQ(resolver().status_checks(), checks + 2) << "the root and AREA, once each in pass " << pass;
  }
  EXPECT_EQ(resolver().listings_read(), read);
}

// A phase that begins a pass of its own inside a longer one joins it: the
// folders it looks at are those the longer one saw.
TEST_F(DirectoryCacheTest, APassWithinAPassIsPartOfIt) {
  AgedFolder("AREA", 3);
  ASSERT_TRUE(Exists("C:\\AREA\\F1.TXT"));  // the root and AREA cached
  const size_t checks = resolver().status_checks();
  {
    const DosPass outer(*dos_);
    ASSERT_TRUE(Exists("C:\\AREA\\F0.TXT"));
    Write("AREA/late.txt", "");
    {
      const DosPass inner(*dos_);
      EXPECT_FALSE(Exists("C:\\AREA\\LATE.TXT"));
    }
    EXPECT_FALSE(Exists("C:\\AREA\\LATE.TXT")) << "the inner pass's end is not the outer's";
    EXPECT_EQ(resolver().status_checks(), checks + 2);
  }
  EXPECT_TRUE(Exists("C:\\AREA\\LATE.TXT"));
}

// Another program that keeps changing a folder: the pass reads it once
// and decides from what it held then; the next pass sees what is there.
TEST_F(DirectoryCacheTest, AFolderThatKeepsChangingIsReadOncePerPass) {
  AgedFolder("BUSY", 10);
  const size_t read = resolver().listings_read();
  {
    const DosPass pass(*dos_);
    ASSERT_TRUE(Exists("C:\\BUSY\\F0.TXT"));
    for (int i = 0; i < 100; ++i) {
      Write("BUSY/new" + std::to_string(i) + ".txt", "");
      std::filesystem::remove(Host("BUSY/f" + std::to_string(i % 10) + ".txt"));
      EXPECT_TRUE(Exists("C:\\BUSY\\F" + std::to_string(i % 10) + ".TXT")) << "as it was when the pass looked";
      EXPECT_FALSE(Exists("C:\\BUSY\\NEW" + std::to_string(i) + ".TXT"));
      Write("BUSY/f" + std::to_string(i % 10) + ".txt", "");
    }
    EXPECT_EQ(resolver().listings_read(), read + 2) << "the root and BUSY";
  }
  const DosPass next(*dos_);
  EXPECT_TRUE(Exists("C:\\BUSY\\NEW99.TXT"));
  EXPECT_EQ(SearchNames(*dos_, "C:\\BUSY\\NEW*.*", 0).size(), 100u);
}

// A folder made, removed or renamed by another program between two passes
// is seen by the second, whatever the first had cached of it.
TEST_F(DirectoryCacheTest, FoldersMadeRemovedOrRenamedBetweenPassesAreSeen) {
  AgedFolder("KEEP", 1);
  AgedFolder("GOES", 1);
  AgedFolder("OLDNAME", 1);
  const auto folders = [this] { return SearchNames(*dos_, "C:\\*.*", kAttrDirectory); };
  {
    const DosPass pass(*dos_);
    EXPECT_EQ(folders(), (std::vector<std::string>{"GOES", "KEEP", "OLDNAME"}));
    for (const char* path : {"C:\\GOES\\F0.TXT", "C:\\OLDNAME\\F0.TXT", "C:\\KEEP\\F0.TXT"}) EXPECT_TRUE(Exists(path));
  }
  temp_.MakeDir("c/MADE");
  Write("MADE/f0.txt", "");
  std::filesystem::remove_all(Host("GOES"));
  std::filesystem::rename(Host("OLDNAME"), Host("NEWNAME"));

  const DosPass pass(*dos_);
  EXPECT_EQ(folders(), (std::vector<std::string>{"KEEP", "MADE", "NEWNAME"}));
  EXPECT_TRUE(Exists("C:\\MADE\\F0.TXT"));
  EXPECT_TRUE(Exists("C:\\NEWNAME\\F0.TXT"));
  EXPECT_TRUE(Exists("C:\\KEEP\\F0.TXT"));
  EXPECT_FALSE(Exists("C:\\GOES\\F0.TXT"));
  EXPECT_FALSE(Exists("C:\\OLDNAME\\F0.TXT"));
}

// What the program creates, deletes or renames itself is seen at once, in
// a pass too; a folder's own change leaves the listings below it standing.
TEST_F(DirectoryCacheTest, TheProgramsOwnChangesAreSeenWithinAPass) {
  AgedFolder("PUB", 3);
  AgedFolder("PUB/SUB", 3);
  const DosPass pass(*dos_);
  ASSERT_TRUE(Exists("C:\\PUB\\SUB\\F0.TXT"));
  const size_t read = resolver().listings_read();
  int handle = -1;
  ASSERT_EQ(dos_->Create("C:\\PUB\\NEW.TXT", handle), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_TRUE(Exists("C:\\PUB\\NEW.TXT"));
  ASSERT_EQ(dos_->Rename("C:\\PUB\\NEW.TXT", "C:\\PUB\\NEWER.TXT"), DosError::None);
  EXPECT_FALSE(Exists("C:\\PUB\\NEW.TXT"));
  EXPECT_TRUE(Exists("C:\\PUB\\NEWER.TXT"));
  ASSERT_EQ(dos_->Delete("C:\\PUB\\NEWER.TXT"), DosError::None);
  EXPECT_FALSE(Exists("C:\\PUB\\NEWER.TXT"));
  EXPECT_TRUE(Exists("C:\\PUB\\SUB\\F1.TXT"));
  EXPECT_EQ(resolver().listings_read(), read + 3) << "PUB after each change, SUB kept";

  // A renamed folder's paths name other folders from then on.
  ASSERT_EQ(dos_->Rename("C:\\PUB\\SUB", "C:\\PUB\\MOVED"), DosError::None);
  EXPECT_TRUE(Exists("C:\\PUB\\MOVED\\F2.TXT"));
  EXPECT_FALSE(Exists("C:\\PUB\\SUB\\F2.TXT"));
  temp_.MakeDir("c/PUB/SUB");  // another folder under the old name
  ASSERT_EQ(dos_->Rename("C:\\PUB\\F0.TXT", "C:\\PUB\\F9.TXT"), DosError::None);
  EXPECT_FALSE(Exists("C:\\PUB\\SUB\\F2.TXT"));
  EXPECT_EQ(SearchNames(*dos_, "C:\\PUB\\SUB\\*.*", 0), std::vector<std::string>{});
}

// A path of the folder the last one was in starts where that walk came to;
// once a folder on its way changes, the same DOS path walks anew: here the
// name PUB passes from the host's Pub to its pub when Pub is renamed.
TEST_F(DirectoryCacheTest, APathOfTheLastFolderWalksAnewOnceAFolderOnItsWayChanged) {
  AgedFolder("Pub", 1);
  AgedFolder("pub", 2);
  const DosPass pass(*dos_);
  ASSERT_TRUE(Exists("C:\\PUB\\F0.TXT"));
  EXPECT_FALSE(Exists("C:\\PUB\\F1.TXT"));
  ASSERT_EQ(dos_->Rename("C:\\PUB", "C:\\OTHER"), DosError::None);
  EXPECT_TRUE(Exists("C:\\PUB\\F1.TXT"));
  EXPECT_TRUE(Exists("C:\\OTHER\\F0.TXT"));
}

// Listings of a large tree are dropped as the walk moves on: the memory
// stays the same whatever the number of files. Walks that go through the
// folders in the same order again find the first folders' listings kept,
// where dropping the oldest would leave none of them when they come back.
TEST_F(DirectoryCacheTest, TheCachedListingsStayWithinTheirBudget) {
  constexpr int kFolders = 40, kFiles = 500;
  // Long names, each with its alias besides: some 60 KB of listing a folder.
  const std::string long_part(90, 'n');
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = "AREA" + std::to_string(f);
    temp_.MakeDir("c/" + folder);
    for (int i = 0; i < kFiles; ++i) Write(folder + "/" + long_part + std::to_string(i) + ".zip", "");
    AgeDirectory(Host(folder));
  }
  AgeDirectory(Host(""));
  const auto look_into = [this](int folder) {
    return SearchNames(*dos_, "C:\\AREA" + std::to_string(folder) + "\\NONE*.*", 0).empty();
  };
  const DosPass pass(*dos_);
  std::vector<size_t> read_in_round;
  for (int round = 0; round < 3; ++round) {
    const size_t before = resolver().listings_read();
    for (int f = 0; f < kFolders; ++f) {
      ASSERT_TRUE(look_into(f));
      ASSERT_LE(resolver().cached_bytes(), DirectoryCache::kBudgetBytes);
    }
    read_in_round.push_back(resolver().listings_read() - before);
  }
  EXPECT_GT(resolver().cached_bytes(), DirectoryCache::kBudgetBytes / 2);
  EXPECT_GE(read_in_round[0], size_t{kFolders}) << "every folder";
  EXPECT_LT(read_in_round[1], size_t{kFolders}) << "the first folders are still there";
  EXPECT_EQ(read_in_round[2], read_in_round[1]) << "and stay, round after round";
  // The folder in use and the root stay: looking again reads nothing more.
  const size_t read = resolver().listings_read();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(look_into(kFolders - 1));
  EXPECT_EQ(resolver().listings_read(), read);
  // Every folder's folders are kept of the listings cut: a search for the
  // folders of each, and a walk through each, read nothing.
  for (int f = 0; f < kFolders; ++f) {
    SearchRec rec;
    const std::string folder = "C:\\AREA" + std::to_string(f);
    std::vector<std::string> found;
    for (DosError e = dos_->FindFirst(folder + "\\*.*", kAttrDirectory, rec, SearchLook::FoldersOnly);
         e == DosError::None; e = dos_->FindNext(rec)) {
      found.push_back(rec.name);
    }
    EXPECT_EQ(found, (std::vector<std::string>{".", ".."})) << folder;
    EXPECT_FALSE(Exists(folder + "\\NONE\\X.TXT"));
  }
  EXPECT_EQ(resolver().listings_read(), read);
}

// The sort looks into the folder of a label whose file is gone for that one
// name; past the budget such listings are cut before any other, so that the
// folders a later pass reads whole stay whole for the pass after it.
TEST_F(DirectoryCacheTest, ListingsReadForAMissingNameAreCutFirst) {
  constexpr int kGone = 14, kListed = 4, kFiles = 500;
  const std::string long_part(90, 'n');
  const auto make = [&](const std::string& folder) {
    temp_.MakeDir("c/" + folder);
    for (int i = 0; i < kFiles; ++i) Write(folder + "/" + long_part + std::to_string(i) + ".zip", "");
    AgeDirectory(Host(folder));
  };
  for (int f = 0; f < kGone; ++f) make("GONE" + std::to_string(f));
  for (int f = 0; f < kListed; ++f) make("LISTED" + std::to_string(f));
  AgeDirectory(Host(""));
  const auto list = [this] {
    const DosPass pass(*dos_);
    for (int f = 0; f < kListed; ++f) {
      ASSERT_EQ(SearchNames(*dos_, "C:\\LISTED" + std::to_string(f) + "\\*.*", 0).size(), size_t{kFiles});
    }
  };
  {
    const DosPass sort(*dos_);
    for (int f = 0; f < kGone; ++f) ASSERT_FALSE(Exists("C:\\GONE" + std::to_string(f) + "\\NONE.TXT"));
  }
  list();
  const size_t read = resolver().listings_read();
  list();
  EXPECT_EQ(resolver().listings_read(), read) << "every listed folder read once";
  EXPECT_LE(resolver().cached_bytes(), DirectoryCache::kBudgetBytes);
}

// A path's last part that is an upper-case 8.3 name is asked of the host
// as it is, one status, when its folder's listing is not at hand; where the
// host has no entry of those bytes, the listing answers (the name may be
// another entry's DOS name), and a folder's listing once read answers
// every later lookup in it.
TEST_F(DirectoryCacheTest, AnOwnHostNameIsLookedAtWithoutItsFolder) {
  temp_.MakeDir("c/AREA");
  Write("AREA/PLAIN.TXT", "p");
  Write("AREA/lower.txt", "l");
  Write("AREA/Long File Name.txt", "n");
  temp_.MakeDir("c/AREA/SUB");
  ASSERT_EQ(mkfifo(Host("AREA/FIFO").c_str(), 0644), 0);
  AgeDirectory(Host("AREA"));
  AgeDirectory(Host(""));
  struct Case {
    const char* path;
    bool exists;
    bool is_directory;
    size_t listings_read;  // of AREA, by this lookup
  };
  const Case cases[] = {
      {"C:\\AREA\\PLAIN.TXT", true, false, 0},    {"C:\\AREA\\SUB", true, true, 0},
      {"C:\\AREA\\plain.txt", true, false, 1},  // not an upper-case name: the listing
      {"C:\\AREA\\LOWER.TXT", true, false, 1},  // no host entry of those bytes
      {"C:\\AREA\\LON~04ZC.TXT", true, false, 1}, {"C:\\AREA\\NONE.TXT", false, false, 1},
      {"C:\\AREA\\FIFO", false, false, 1},  // no file or folder: DOS never sees it
  };
  ASSERT_FALSE(SearchNames(*dos_, "C:\\*.*", kAttrDirectory).empty());  // the root's listing, kept
  for (const Case& c : cases) {
    dos_->resolver().Invalidate(Host("AREA"));
    const DosPass pass(*dos_);
    const size_t read = resolver().listings_read();
    uint8_t attributes = 0;
    const DosError error = dos_->GetAttributes(c.path, attributes, AttributeDetail::KindOnly);
    EXPECT_EQ(error == DosError::None, c.exists) << c.path;
    EXPECT_EQ((attributes & kAttrDirectory) != 0, c.is_directory) << c.path;
    EXPECT_EQ(resolver().listings_read() - read, c.listings_read) << c.path;
    // Once read, the listing answers: no other look at the host.
    if (c.listings_read == 1) {
      const size_t checks = resolver().status_checks();
      EXPECT_TRUE(Exists("C:\\AREA\\PLAIN.TXT"));
      EXPECT_EQ(resolver().status_checks(), checks);
    }
  }
}

}  // namespace
}  // namespace vorlane
