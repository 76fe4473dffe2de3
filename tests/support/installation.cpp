#include "support/installation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <regex>

#include "labels/label_record.h"
#include "platform/cp437.h"

namespace vorlane::testing {

std::string LabelFileBytes(const std::vector<LabelSpec>& labels) {
  std::string bytes;
  int32_t number = 0;
  for (const LabelSpec& spec : labels) {
    LabelRecord record;
    SetFieldText(record.Path, spec.path);
    SetFieldText(record.LabelText, spec.text);
    CopyIntoField(record.Creator, spec.creator);
    record.Number = spec.number != 0 ? spec.number : ++number;
    record.Created = spec.created;
    const auto raw = record.Bytes();
    bytes.append(raw.begin(), raw.end());
  }
  return bytes;
}

std::vector<LabelSpec> LabelsOf(std::string_view bytes) {
  std::vector<LabelSpec> labels;
  for (size_t at = 0; at + kLabelRecordSize <= bytes.size(); at += kLabelRecordSize) {
    std::array<uint8_t, kLabelRecordSize> raw;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kLabelRecordSize, raw.begin());
    const LabelRecord record = LabelRecord::FromBytes(raw);
    labels.push_back({FieldText(record.Path, WithoutNul::WholeField),
                      FieldText(record.LabelText, WithoutNul::WholeField), record.Number});
  }
  return labels;
}

Installation::Installation() {
  dir_.MakeDir("c/FBB");
  dir_.MakeDir("d");
}

void Installation::InitSrv(std::string_view bbs, std::string_view user_dir, std::string_view yapp_drives,
                           std::string_view sysop) const {
  std::string text = "# FBB configuration (only what Vorlane reads matters)\r\n";
  text += std::string(bbs) + "\r\n2\r\n3\r\n4\r\n" + std::string(user_dir) + "\r\n6\r\n7\r\n" +
          std::string(yapp_drives) + "\r\n9\r\n10\r\n11\r\n" + std::string(sysop) + "\r\n";
  dir_.WriteFile("c/FBB/INIT.SRV", text);
}

void Installation::Config(std::string_view list, std::string_view footer, std::string_view default_description,
                          std::string_view new_labels) const {
  dir_.WriteFile("c/FBB/VORLANE.CFG", "# Vorlane\r\n" + std::string(list) + "\r\n" + std::string(footer) + "\r\n" +
                                          std::string(default_description) + "\r\n" + std::string(new_labels) + "\r\n");
}

void Installation::Labels(std::string_view folder, const std::vector<LabelSpec>& labels) const {
  dir_.WriteFile(std::string(folder) + "/YAPPLBL.DAT", LabelFileBytes(labels));
}

void Installation::File(std::string_view relative, std::string_view bytes, int year, int month, int day) const {
  const std::string path = dir_.WriteFile(relative, bytes);
  tm noon{};
  noon.tm_year = year - 1900;
  noon.tm_mon = month - 1;
  noon.tm_mday = day;
  noon.tm_hour = 12;
  const timespec when{timegm(&noon), 0};
  const timespec times[2] = {when, when};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

BinaryResult Installation::Run(std::vector<std::string> args, std::string binary,
                               std::vector<std::pair<std::string, std::string>> extra_env,
                               size_t file_size_limit) const {
  BinaryRun run;
  run.binary = std::move(binary);
  run.args = std::move(args);
  // The program's own files (the debug log, the run log) in the
  // installation's folder, each test's its own.
  run.env = {{"VORLANE_DRIVE_C", dir_.Path("c")},
             {"VORLANE_DRIVE_D", dir_.Path("d")},
             {"FBB", "C:\\FBB"},
             {"TZ", "UTC"},
             {"VORLANE_LOG_DIR", dir_.path()}};
  for (auto& [name, value] : extra_env) run.env[name] = value;
  run.cwd = dir_.path();
  run.file_size_limit = file_size_limit;
  return RunVorlaneBinary(run);
}

std::string ExpectedList(const std::string& name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/e2e/fixtures/" + name + ".txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string out;
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);) {
    const auto cp437 = Utf8ToCp437(line);
    EXPECT_TRUE(cp437.has_value()) << line;
    out += cp437.value_or(line) + "\r\n";
  }
  return out;
}

std::string MaskList(std::string list) {
  list =
      std::regex_replace(list, std::regex("List created on [0-9-]{10}  [0-9:]{8} "), "List created on <date>  <time> ");
  return std::regex_replace(list, std::regex("  DiskFree : [0-9][0-9,]* bytes"), "  DiskFree : <free> bytes");
}

}  // namespace vorlane::testing
