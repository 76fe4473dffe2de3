#pragma once
// A small BBS for the label passes' tests: drive C: with the label files in
// C:\FBB\ and the first YAPP directory C:\YAPP\, drive D: with the second,
// D:\PUB\; label records made with garbage after every NUL and in Tail, so
// that a test sees whether those bytes come through. Header only: a test
// folder builds its *_tests.cpp files and nothing else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labels/label_record.h"
#include "labels/sort_label_file.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane::testing {

// One label record: Path and LabelText as given (a text of the field's full
// width is stored without NUL), Number, and every other byte a pattern made
// from seed.
std::string LabelBytes(std::string_view path, std::string_view label, int32_t number, uint8_t seed = 0x5A);
std::string LabelPath(std::string_view record_bytes);  // Path up to its NUL
int32_t LabelNumber(std::string_view record_bytes);
// Record i (from 0) of a label file's bytes.
std::string RecordAt(std::string_view file, size_t i);

class LabelArea {
 public:
  LabelArea();

  // Host paths below the drives: "c/YAPP/UTIL".
  void MakeDir(std::string_view relative) { dir.MakeDir(relative); }
  void MakeFile(std::string_view relative) { dir.WriteFile(relative, "x"); }

  void WriteDat(std::string_view bytes) { dir.WriteFile("c/FBB/YAPPLBL.DAT", bytes); }
  void WriteOld(std::string_view bytes) { dir.WriteFile("c/FBB/YAPPLBL.OLD", bytes); }
  // A label file's bytes, or nullopt when it does not exist.
  std::optional<std::string> Dat() const { return Read("YAPPLBL.DAT"); }
  std::optional<std::string> New() const { return Read("YAPPLBL.NEW"); }
  std::optional<std::string> Old() const { return Read("YAPPLBL.OLD"); }

  // Runs SortLabelFile: nullopt when it returns, else the run's exit code.
  std::optional<int> Sort();
  // Runs any phase the same way.
  template <typename Phase>
  std::optional<int> RunPhase(Phase phase);

  // The text of the emulated screen at a place, and the attribute of a cell.
  std::string ScreenText(int column, int row, size_t length);
  uint8_t Attribute(int column, int row);

  TempDir dir;
  TestRun test;
  vorlane::Run& run;

 private:
  std::optional<std::string> Read(std::string_view name) const;
};

template <typename Phase>
std::optional<int> LabelArea::RunPhase(Phase phase) {
  try {
    phase(run);
  } catch (const RunExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

namespace label_area_detail {

inline MachineOptions AreaOptions(const TempDir& dir) {
  dir.MakeDir("c/FBB");
  dir.MakeDir("c/YAPP");
  dir.MakeDir("d/PUB");
  MachineOptions options;
  options.drives.Map('C', dir.Path("c"));
  options.drives.Map('D', dir.Path("d"));
  return options;
}

}  // namespace label_area_detail

inline std::string LabelBytes(std::string_view path, std::string_view label, int32_t number, uint8_t seed) {
  std::array<uint8_t, kLabelRecordSize> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed + 7 * i) | 1;
  LabelRecord record = LabelRecord::FromBytes(bytes);
  if (path.size() >= kPathFieldSize) {
    CopyIntoField(record.Path, path);
  } else {
    SetFieldText(record.Path, path);
  }
  if (label.size() >= kLabelTextFieldSize) {
    CopyIntoField(record.LabelText, label);
  } else {
    SetFieldText(record.LabelText, label);
  }
  record.Number = number;
  const auto out = record.Bytes();
  return std::string(out.begin(), out.end());
}

inline std::string LabelPath(std::string_view record_bytes) {
  const std::string_view field = record_bytes.substr(0, kPathFieldSize);
  return std::string(field.substr(0, field.find('\0')));
}

inline int32_t LabelNumber(std::string_view record_bytes) {
  std::array<uint8_t, kLabelRecordSize> bytes{};
  std::copy_n(record_bytes.begin(), kLabelRecordSize, bytes.begin());
  return LabelRecord::FromBytes(bytes).Number;
}

inline std::string RecordAt(std::string_view file, size_t i) {
  return std::string(file.substr(i * kLabelRecordSize, kLabelRecordSize));
}

inline LabelArea::LabelArea() : test(label_area_detail::AreaOptions(dir)), run(test.run) {
  run.state.UserDirPath = "C:\\FBB\\";
  run.state.YappDrives = "C:\\YAPP\\,D:\\PUB\\,";
}

inline std::optional<int> LabelArea::Sort() { return RunPhase(SortLabelFile); }

inline std::string LabelArea::ScreenText(int column, int row, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text += static_cast<char>(run.machine.vga().TextByte(static_cast<size_t>(row) * 160 + (column + i) * 2));
  }
  return text;
}

inline uint8_t LabelArea::Attribute(int column, int row) {
  return run.machine.vga().TextByte(static_cast<size_t>(row) * 160 + static_cast<size_t>(column) * 2 + 1);
}

inline std::optional<std::string> LabelArea::Read(std::string_view name) const {
  const std::string relative = "c/FBB/" + std::string(name);
  if (!dir.Exists(relative)) return std::nullopt;
  return dir.ReadFile(relative);
}

}  // namespace vorlane::testing
