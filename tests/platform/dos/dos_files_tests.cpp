// The program's three kinds of files: text, fixed records, bytes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "dos_test_drive.h"
#include "platform/dos/dos_files.h"
#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::ExitCodeInChild;
using testing::LimitFileSize;

using namespace std::string_literals;

class TextFileTest : public DosOnTempDrive {};

TEST_F(TextFileTest, ReadsLines) {
  const std::string long_line(300, 'x');
  // A CR at the very end of the first read block, its LF at the start of the
  // next: still one line end.
  const std::string across_blocks = std::string(4095, 'y') + "\r\nnext";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"empty lines", "one\r\n\r\n\n\rtwo", {"one", "", "", "", "two"}},
      {"LF CR is two ends", "one\n\rtwo", {"one", "", "two"}},
      {"Ctrl-Z ends the file",
       "one\r\ntwo\x1A"
       "three\r\n",
       {"one", "two"}},
      {"Ctrl-Z at a line start", "one\r\n\x1A\r\nmore", {"one"}},
      {"final line without end", "one\r\nlast", {"one", "last"}},
      {"long line cut", long_line + "\r\nnext", {std::string(255, 'x'), "next"}},
      {"exactly 255", std::string(255, 'z') + "\n", {std::string(255, 'z')}},
      {"across blocks", across_blocks, {std::string(255, 'y'), "next"}},
      {"NUL bytes kept", "a\0b\r\n\0"s, {"a\0b"s, "\0"s}},
      {"CP437 bytes kept", "caf\x82 \xDB\r\n", {"caf\x82 \xDB"}},
      {"empty file", "", {}},
      {"only Ctrl-Z", "\x1A", {}},
  };
  for (const Case& c : cases) {
    Write("IN.TXT", c.bytes);
    TextFile file(*dos_);
    ASSERT_EQ(file.OpenRead("C:\\IN.TXT"), DosError::None) << c.what;
    std::vector<std::string> lines;
    while (!file.AtEnd() && lines.size() <= c.lines.size()) {
      std::string line;
      ASSERT_EQ(file.ReadLine(line), DosError::None) << c.what;
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    // At the end every read gives an empty line and no error.
    std::string line = "junk";
    EXPECT_EQ(file.ReadLine(line), DosError::None) << c.what;
    EXPECT_EQ(line, "") << c.what;
    EXPECT_TRUE(file.AtEnd()) << c.what;
    EXPECT_EQ(file.Close(), DosError::None) << c.what;
  }
}

TEST_F(TextFileTest, WritesCrLfLinesThroughItsBuffer) {
  TextFile file(*dos_);
  ASSERT_EQ(file.Create("C:\\OUT.TXT"), DosError::None);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string text = "line " + std::to_string(i);
    ASSERT_EQ(file.WriteLine(text), DosError::None);
    expected += text + "\r\n";
  }
  ASSERT_EQ(file.Write("no end"), DosError::None);
  expected += "no end";
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("OUT.TXT"), expected);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, AppendGoesAfterTheTextAndOverEndMarks) {
  Write("LOG.TXT", "first\r\n\x1A\x1A");
  TextFile file(*dos_);
  ASSERT_EQ(file.OpenAppend("C:\\LOG.TXT"), DosError::None);
  ASSERT_EQ(file.WriteLine("second"), DosError::None);
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("LOG.TXT"), "first\r\nsecond\r\n");

  Write("PLAIN.TXT", "a\r\n");
  ASSERT_EQ(file.OpenAppend("C:\\PLAIN.TXT"), DosError::None);
  ASSERT_EQ(file.WriteLine("b"), DosError::None);
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("PLAIN.TXT"), "a\r\nb\r\n");

  EXPECT_EQ(file.OpenAppend("C:\\MISSING.TXT"), DosError::FileNotFound);
}

TEST_F(TextFileTest, WrongUseAndOpenErrors) {
  Write("IN.TXT", "x\r\n");
  temp_.MakeDir("c/DIR");
  TextFile reader(*dos_), writer(*dos_), closed(*dos_);
  ASSERT_EQ(reader.OpenRead("C:\\IN.TXT"), DosError::None);
  ASSERT_EQ(writer.Create("C:\\OUT.TXT"), DosError::None);
  std::string line;
  EXPECT_EQ(writer.ReadLine(line), DosError::FileNotOpenForInput);
  EXPECT_EQ(reader.Write("x"), DosError::FileNotOpenForOutput);
  EXPECT_EQ(reader.WriteLine("x"), DosError::FileNotOpenForOutput);
  EXPECT_EQ(closed.ReadLine(line), DosError::FileNotOpen);
  EXPECT_EQ(closed.Write("x"), DosError::FileNotOpen);
  EXPECT_EQ(closed.WriteLine("x"), DosError::FileNotOpen);
  EXPECT_EQ(closed.Close(), DosError::FileNotOpen);
  EXPECT_EQ(reader.Close(), DosError::None);
  EXPECT_EQ(reader.Close(), DosError::FileNotOpen);
  EXPECT_EQ(reader.ReadLine(line), DosError::FileNotOpen);

  TextFile file(*dos_);
  EXPECT_EQ(file.OpenRead("C:\\DIR"), DosError::AccessDenied);
  EXPECT_EQ(file.OpenRead("C:\\NONE.TXT"), DosError::FileNotFound);
  EXPECT_EQ(file.OpenRead("C:\\NONE\\X.TXT"), DosError::PathNotFound);
  EXPECT_EQ(file.Create("C:\\DIR"), DosError::AccessDenied);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, DestructorWritesWhatIsBufferedWithoutReporting) {
  {
    TextFile file(*dos_);
    ASSERT_EQ(file.Create("C:\\KEPT.TXT"), DosError::None);
    ASSERT_EQ(file.WriteLine("kept"), DosError::None);
  }
  EXPECT_EQ(Read("KEPT.TXT"), "kept\r\n");
  int handle = -1;
  // Every handle was given back.
  for (int i = 0; i < Dos::kMaxOpenFiles; ++i) {
    ASSERT_EQ(dos_->Open("C:\\KEPT.TXT", FileAccess::Read, handle), DosError::None);
  }
}

TEST_F(TextFileTest, BreakDuringTheDestructorStaysPending) {
  {
    TextFile file(*dos_);
    ASSERT_EQ(file.Create("C:\\OUT.TXT"), DosError::None);
    ASSERT_EQ(file.WriteLine("text"), DosError::None);
    RequestBreak();
  }  // must neither throw nor lose the break
  EXPECT_TRUE(BreakRequested());
  ClearBreak();
}

TEST_F(TextFileTest, FailedWriteIsReportedWhereItIsFlushed) {
  struct Case {
    const char* what;
    size_t write_size;
    bool fails_at_write;  // else at Close
    bool replacement = false;
  };
  const Case cases[] = {
      {"small write, fails at close", 100, false},
      {"write that fills the buffer", 10000, true},
      // A replacement's block is far larger.
      {"replacement: a write within its block, fails at close", 10000, false, true},
      {"replacement: a write past its block", 100000, true, true},
  };
  for (const Case& c : cases) {
    const int code = ExitCodeInChild([&] {
      LimitFileSize(50);
      TextFile file(*dos_);
      const DosError created = c.replacement ? file.CreateReplacement("C:\\FULL.TXT") : file.Create("C:\\FULL.TXT");
      if (created != DosError::None) return 1;
      const DosError at_write = file.Write(std::string(c.write_size, 'x'));
      const DosError at_close = file.Close();
      if (c.fails_at_write) return at_write == DosError::DiskWrite ? 0 : 2;
      if (at_write != DosError::None) return 3;
      return ErrorNumber(at_close);
    });
    EXPECT_EQ(code, c.fails_at_write ? 0 : 101) << c.what;
  }
}

// A replacement (a list, the label file) goes to the disk in large blocks:
// every byte arrives in order and the file is in place only at the commit
// (a full disk is in FailedWriteIsReportedWhereItIsFlushed).
TEST_F(TextFileTest, AReplacementIsWrittenInLargeBlocks) {
  {
    TextFile old_file(*dos_);
    ASSERT_EQ(old_file.Create("C:\\LIST.TXT"), DosError::None);
    ASSERT_EQ(old_file.WriteLine("old"), DosError::None);
    ASSERT_EQ(old_file.Close(), DosError::None);
  }
  TextFile file(*dos_);
  ASSERT_EQ(file.CreateReplacement("C:\\LIST.TXT"), DosError::None);
  std::string expected;
  for (int i = 0; expected.size() < 300000; ++i) {
    const std::string text = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 97), '-');
    ASSERT_EQ(file.WriteLine(text), DosError::None);
    expected += text + "\r\n";
  }
  const std::string block(200000, 'b');  // one write larger than a block
  ASSERT_EQ(file.Write(block), DosError::None);
  expected += block;
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("LIST.TXT"), "old\r\n");
  ASSERT_EQ(dos_->CommitReplacement("C:\\LIST.TXT"), DosError::None);
  EXPECT_EQ(Read("LIST.TXT"), expected);
}

class RecordFileTest : public DosOnTempDrive {};

TEST_F(RecordFileTest, RecordsReadAndWrittenInPlace) {
  Write("LBL.DAT", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCdd");  // 3 records of 10 and 2 bytes
  RecordFile file(*dos_, 10);
  ASSERT_EQ(file.Open("C:\\LBL.DAT"), DosError::None);
  int32_t count = 0;
  ASSERT_EQ(file.RecordCount(count), DosError::None);
  EXPECT_EQ(count, 3);

  std::vector<uint8_t> record(10);
  ASSERT_EQ(file.Seek(1), DosError::None);
  ASSERT_EQ(file.Read(record), DosError::None);
  EXPECT_EQ(std::string(record.begin(), record.end()), "BBBBBBBBBB");
  ASSERT_EQ(file.Read(record), DosError::None);  // the next one follows
  EXPECT_EQ(std::string(record.begin(), record.end()), "CCCCCCCCCC");
  EXPECT_EQ(file.Read(record), DosError::DiskRead) << "only 2 bytes remain";
  ASSERT_EQ(file.Seek(4), DosError::None);
  EXPECT_EQ(file.Read(record), DosError::DiskRead);

  const std::string replacement = "xxxxxxxxxx";
  ASSERT_EQ(file.Seek(0), DosError::None);
  ASSERT_EQ(file.Write({reinterpret_cast<const uint8_t*>(replacement.data()), 10}), DosError::None);
  ASSERT_EQ(file.Commit(), DosError::None);
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("LBL.DAT"), "xxxxxxxxxxBBBBBBBBBBCCCCCCCCCCdd");
  EXPECT_EQ(file.RecordCount(count), DosError::FileNotOpen);
  EXPECT_EQ(file.Read(record), DosError::FileNotOpen);
  EXPECT_EQ(file.Close(), DosError::FileNotOpen);
}

TEST_F(RecordFileTest, ARunOfWholeRecordsInOneReadOrWrite) {
  Write("LBL.DAT", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCdd");
  RecordFile file(*dos_, 10);
  ASSERT_EQ(file.Open("C:\\LBL.DAT"), DosError::None);
  std::vector<uint8_t> records(20);
  ASSERT_EQ(file.Seek(1), DosError::None);
  ASSERT_EQ(file.ReadRecords(records), DosError::None);
  EXPECT_EQ(std::string(records.begin(), records.end()), "BBBBBBBBBBCCCCCCCCCC");
  ASSERT_EQ(file.Seek(2), DosError::None);
  EXPECT_EQ(file.ReadRecords(records), DosError::DiskRead) << "one record and 2 bytes remain";
  std::vector<uint8_t> partial(15);
  EXPECT_EQ(file.ReadRecords(partial), DosError::InvalidFunction);

  // And a run of them written in one go, in place.
  const std::string two = "xxxxxxxxxxyyyyyyyyyy";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(two.data()), two.size());
  ASSERT_EQ(file.Seek(1), DosError::None);
  ASSERT_EQ(file.WriteRecords(bytes), DosError::None);
  EXPECT_EQ(file.WriteRecords(bytes.first(15)), DosError::InvalidFunction);
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("LBL.DAT"), "AAAAAAAAAAxxxxxxxxxxyyyyyyyyyydd");
  EXPECT_EQ(file.WriteRecords(bytes), DosError::FileNotOpen);
}

TEST_F(RecordFileTest, CreateAppendsRecords) {
  RecordFile file(*dos_, 4);
  ASSERT_EQ(file.Create("C:\\NEW.DAT"), DosError::None);
  for (const char* record : {"0001", "0002"}) {
    ASSERT_EQ(file.Write({reinterpret_cast<const uint8_t*>(record), 4}), DosError::None);
  }
  int32_t count = 0;
  ASSERT_EQ(file.RecordCount(count), DosError::None);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("NEW.DAT"), "00010002");
}

// An append goes to the file's end as it is at that moment: another
// program's records appended since the count stay, whatever the handle's
// position; behind a part of a record it goes once more, on a boundary.
TEST_F(RecordFileTest, AppendsAtTheEndAsItIsThenBehindAnotherProgramsRecords) {
  const auto bytes = [](const std::string& text) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  struct Case {
    const char* what;
    std::string before;    // the file when the handle counts it
    std::string appended;  // what another program appends after the count
    std::string expected;
  };
  const Case cases[] = {
      {"nothing between", "AAAAAAAAAA", "", "AAAAAAAAAA0000000001"},
      {"a record between", "AAAAAAAAAA", "FBBFBBFBBF", "AAAAAAAAAAFBBFBBFBBF0000000001"},
      {"two between", "AAAAAAAAAA", "FBBFBBFBBFfbbfbbfbbf", "AAAAAAAAAAFBBFBBFBBFfbbfbbfbbf0000000001"},
      {"a torn record at the end", "AAAAAAAAAAtorn", "",
       "AAAAAAAAAAtorn0000000001\0\0\0\0\0\0"
       "0000000001"s},
      {"an empty file", "", "", "0000000001"},
  };
  for (const Case& c : cases) {
    Write("LBL.DAT", c.before);
    RecordFile file(*dos_, 10);
    ASSERT_EQ(file.Open("C:\\LBL.DAT"), DosError::None);
    int32_t count = 0;
    ASSERT_EQ(file.RecordCount(count), DosError::None);
    ASSERT_EQ(file.Seek(0), DosError::None);  // the handle's position does not matter
    if (!c.appended.empty()) {
      const int fd = open(Host("LBL.DAT").c_str(), O_WRONLY | O_APPEND);
      ASSERT_EQ(write(fd, c.appended.data(), c.appended.size()), static_cast<ssize_t>(c.appended.size()));
      close(fd);
    }
    ASSERT_EQ(file.Append(bytes("0000000001")), DosError::None) << c.what;
    EXPECT_EQ(file.Append(bytes("00000")), DosError::InvalidFunction) << "not a whole record";
    ASSERT_EQ(file.Close(), DosError::None);
    EXPECT_EQ(Read("LBL.DAT"), c.expected) << c.what;
  }
}

// A disk that fills up halfway through an append: its part is cut off
// again, and the failure says the host's reason.
TEST_F(RecordFileTest, AnAppendThatFitsOnlyInPartIsTakenBack) {
  Write("LBL.DAT", std::string(30, 'A'));
  const int code = ExitCodeInChild([&] {
    LimitFileSize(45);
    RecordFile file(*dos_, 10);
    if (file.Open("C:\\LBL.DAT") != DosError::None) return 1;
    const std::string record(10, 'n');
    const DosError error = file.Append({reinterpret_cast<const uint8_t*>(record.data()), record.size()});
    const DosError second = file.Append({reinterpret_cast<const uint8_t*>(record.data()), record.size()});
    const DosFailure* failure = dos_->LastFailure();
    if (second != DosError::DiskWrite || failure == nullptr || failure->host_errno != EFBIG) return 2;
    return ErrorNumber(error);
  });
  EXPECT_EQ(code, 0) << "the first fits";
  EXPECT_EQ(Read("LBL.DAT"), std::string(30, 'A') + std::string(10, 'n')) << "the second cut off again";
}

TEST_F(RecordFileTest, OpenNeedsAWritableExistingFile) {
  Write("RO.DAT", "0123456789");
  ASSERT_EQ(chmod(Host("RO.DAT").c_str(), 0444), 0);
  RecordFile file(*dos_, 10);
  EXPECT_EQ(file.Open("C:\\RO.DAT"), DosError::AccessDenied);
  EXPECT_EQ(file.Open("C:\\NONE.DAT"), DosError::FileNotFound);
  EXPECT_FALSE(file.IsOpen());
}

class ByteFileTest : public DosOnTempDrive {};

TEST_F(ByteFileTest, BlocksPositionsAndWritesInPlace) {
  Write("ARC.ZIP",
        "PK\x03\x04"
        "0123456789");
  ByteFile file(*dos_);
  ASSERT_EQ(file.Open("C:\\ARC.ZIP", FileAccess::ReadWrite), DosError::None);
  uint32_t size = 0, position = 0;
  ASSERT_EQ(file.Size(size), DosError::None);
  EXPECT_EQ(size, 14u);
  std::vector<uint8_t> block(8);
  size_t got = 0;
  ASSERT_EQ(file.Read(block, got), DosError::None);
  EXPECT_EQ(got, 8u);
  ASSERT_EQ(file.Read(block, got), DosError::None);
  EXPECT_EQ(got, 6u) << "a short block at the end is no error";
  ASSERT_EQ(file.Position(position), DosError::None);
  EXPECT_EQ(position, 14u);
  ASSERT_EQ(file.Seek(4), DosError::None);
  ASSERT_EQ(file.Write({reinterpret_cast<const uint8_t*>("AB"), 2}), DosError::None);
  ASSERT_EQ(file.Close(), DosError::None);
  EXPECT_EQ(Read("ARC.ZIP"),
            "PK\x03\x04"
            "AB23456789");
  EXPECT_EQ(file.Read(block, got), DosError::FileNotOpen);
  EXPECT_EQ(file.Seek(0), DosError::FileNotOpen);
}

TEST_F(ByteFileTest, ReadOnlyFileOpensForReading) {
  Write("RO.GIF", "GIF89a");
  ASSERT_EQ(chmod(Host("RO.GIF").c_str(), 0444), 0);
  ByteFile file(*dos_);
  EXPECT_EQ(file.Open("C:\\RO.GIF", FileAccess::ReadWrite), DosError::AccessDenied);
  ASSERT_EQ(file.Open("C:\\RO.GIF", FileAccess::Read), DosError::None);
  std::vector<uint8_t> block(16);
  size_t got = 0;
  ASSERT_EQ(file.Read(block, got), DosError::None);
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(file.Write({block.data(), 1}), DosError::AccessDenied);
}

}  // namespace
}  // namespace vorlane
