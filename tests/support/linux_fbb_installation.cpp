#include "support/linux_fbb_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vorlane::testing {
namespace {

std::string Field(std::string_view bytes, size_t at, size_t width) {
  const std::string_view field = bytes.substr(at, width);
  return std::string(field.substr(0, field.find('\0')));
}

int64_t Integer(std::string_view bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  if (width == 4) return static_cast<int32_t>(static_cast<uint32_t>(value));
  return static_cast<int64_t>(value);
}

}  // namespace

std::vector<LinuxFbbLabel> LinuxFbbLabels(std::string_view bytes, size_t record_size) {
  const size_t width = record_size == 168 ? 8 : 4;
  std::vector<LinuxFbbLabel> labels;
  for (size_t at = 0; at + record_size <= bytes.size(); at += record_size) {
    const std::string_view record = bytes.substr(at, record_size);
    labels.push_back({Field(record, 0, 80), Field(record, 80, 40), Field(record, 120, 8), Integer(record, 128, width),
                      Integer(record, 128 + width, width)});
  }
  return labels;
}

LinuxFbbInstallation::LinuxFbbInstallation(int record_size, char new_labels) {
  const std::string command = "python3 '" + std::string(VORLANE_SOURCE_DIR) + "/tools/make_linfbb.py' '" + dir_.path() +
                              "' --records " + std::to_string(record_size) + " --new-labels " +
                              std::string(1, new_labels);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  dir_.MakeDir("start");
  dir_.MakeDir("log");
}

std::string LinuxFbbInstallation::List() const {
  for (const std::string& name : FolderNames(Host("var/ax25/fbb/fbbdos"))) {
    if (strcasecmp(name.c_str(), "allfiles.txt") == 0) return dir_.ReadFile("var/ax25/fbb/fbbdos/" + name);
  }
  ADD_FAILURE() << "no file list in the fbbdos folder";
  return {};
}

BinaryResult LinuxFbbInstallation::Run(std::vector<std::string> args,
                                       std::vector<std::pair<std::string, std::string>> extra_env) const {
  args.insert(args.begin(), {"--fbb-conf", Conf()});
  return RunWith(std::move(args), std::move(extra_env));
}

BinaryResult LinuxFbbInstallation::RunWith(std::vector<std::string> args,
                                           std::vector<std::pair<std::string, std::string>> env) const {
  BinaryRun run;
  run.args = std::move(args);
  run.env = {{"TZ", "UTC"}, {"VORLANE_LOG_DIR", Host("log")}};
  for (auto& [name, value] : env) run.env[name] = value;
  run.cwd = Host("start");
  return RunVorlaneBinary(run);
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vorlane::testing
