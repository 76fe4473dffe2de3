#include "platform/dos/dos_failure.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

namespace vorlane {
namespace {

// What each operation was doing, in the order of DosOperation.
constexpr std::string_view kDoing[] = {"opening",  "creating", "reading",  "writing",          "seeking in",
                                       "closing",  "renaming", "deleting", "looking up",       "searching",
                                       "flushing", "checking", "locking",  "keeping a copy of"};
static_assert(std::size(kDoing) == kDosOperationKinds, "a text for every operation");

// The host error that says best what a DOS error means, for an error DOS's
// own rules (or a test's fault) gave.
constexpr std::pair<DosError, int> kClosestHostError[] = {
    {DosError::InvalidFunction, EINVAL},    {DosError::FileNotFound, ENOENT},     {DosError::PathNotFound, ENOENT},
    {DosError::TooManyOpenFiles, EMFILE},   {DosError::AccessDenied, EACCES},     {DosError::InvalidHandle, EBADF},
    {DosError::InsufficientMemory, ENOMEM}, {DosError::NotSameDevice, EXDEV},     {DosError::DiskWrite, ENOSPC},
    {DosError::WriteProtected, EROFS},      {DosError::DriveNotReady, ENOMEDIUM}, {DosError::DiskSeek, ESPIPE},
    {DosError::DeviceWriteFault, EIO},      {DosError::DeviceReadFault, EIO},     {DosError::HardwareFailure, EIO},
};

// Why DOS refused access to an existing host file of its own accord.
std::string AccessRule(const std::string& host_path) {
  struct stat st;
  if (host_path.empty() || lstat(host_path.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return "a link stands in its place (no file is written through a link)";
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if ((st.st_mode & S_IWUSR) == 0) return "read-only (its owner may not write it)";
  return {};
}

}  // namespace

std::string_view DosOperationDoing(DosOperation operation) { return kDoing[static_cast<size_t>(operation)]; }

std::string DosFailureReason(const DosFailure& failure, const std::string& host_path) {
  if (failure.host_errno != 0) return std::strerror(failure.host_errno);
  switch (failure.error) {
    case DosError::InvalidDrive:
      if (failure.path.size() >= 2 && failure.path[1] == ':' &&
          std::isalpha(static_cast<unsigned char>(failure.path[0]))) {
        const char letter = AsciiUpper(failure.path[0]);
        return std::string("no such drive (no VORLANE_DRIVE_") + letter + " or --drive " + letter + "=FOLDER)";
      }
      return "no such drive (no VORLANE_DRIVE_ for its letter)";
    case DosError::DiskRead:
      return "the file ends before what was to be read";
    case DosError::NoMoreFiles:
      return "no such file";
    case DosError::AccessDenied:
      if (failure.operation == DosOperation::Rename && !failure.replaces) {
        // DOS never replaces a file: the new name is taken.
        struct stat st;
        if (!host_path.empty() && lstat(host_path.c_str(), &st) == 0) return std::strerror(EEXIST);
        break;
      }
      if (std::string rule = AccessRule(host_path); !rule.empty()) return rule;
      break;
    default:
      break;
  }
  for (const auto& [error, host_errno] : kClosestHostError) {
    if (error == failure.error) return std::strerror(host_errno);
  }
  return "DOS error " + std::to_string(ErrorNumber(failure.error));
}

}  // namespace vorlane
