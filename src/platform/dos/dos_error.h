#pragma once
// DOS error numbers and the run-time error numbers of the file layer, as the
// program reports them (and uses them as exit codes).

#include <cstdint>

namespace vorlane {

// Every result is looked at: a call whose error does not matter says so with
// IgnoreDosError, and why. (The attribute stands on a declaration of its own,
// which clang-format 14 reads correctly.)
enum class [[nodiscard]] DosError : uint16_t;
enum class DosError : uint16_t {
  None = 0,
  InvalidFunction = 1,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InsufficientMemory = 8,
  InvalidAccessCode = 12,
  InvalidDrive = 15,
  CurrentDirectory = 16,
  NotSameDevice = 17,
  NoMoreFiles = 18,
  // Found by the file layer itself.
  DiskRead = 100,   // reading past the end of a file
  DiskWrite = 101,  // a write that did not complete (disk full)
  FileNotAssigned = 102,
  FileNotOpen = 103,
  FileNotOpenForInput = 104,
  FileNotOpenForOutput = 105,
  InvalidNumericFormat = 106,
  // Device failures.
  WriteProtected = 150,
  DriveNotReady = 152,
  DiskSeek = 156,
  DeviceWriteFault = 160,
  DeviceReadFault = 161,
  HardwareFailure = 162,
};

inline int ErrorNumber(DosError e) { return static_cast<int>(e); }

// A result left alone on purpose; the reason stands beside the call.
inline void IgnoreDosError(DosError) {}

// What the host was asked to do when it failed; a few host errors mean
// different DOS errors for a read and for a write.
enum class HostOperation { Open, Create, Read, Write, Seek, Close, Query, Rename, Delete };

// The one table from host errno values to DOS error numbers.
DosError DosErrorFromHost(int host_errno, HostOperation operation);

// The host's error behind the DOS error a call gives, noted where it is
// translated, so that the record of a failed call can give the host's own
// reason. Each Dos keeps one, which every call forgets as it enters: 0 then
// means DOS's own rules refused.
class HostErrorNote {
 public:
  // DosErrorFromHost, noting host_errno.
  DosError Translate(int host_errno, HostOperation operation) {
    host_errno_ = host_errno;
    return DosErrorFromHost(host_errno, operation);
  }
  int host_errno() const { return host_errno_; }
  void Forget() { host_errno_ = 0; }

 private:
  int host_errno_ = 0;
};

}  // namespace vorlane
