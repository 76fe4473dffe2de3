#include "platform/dos/dos_error.h"

#include <cerrno>

namespace vorlane {
namespace {

// Host errno -> DOS error. A device failure reads differently on the way in
// and on the way out, so each row names both; every other row has the same
// number twice. Anything not listed is "access denied", the answer DOS gives
// for most refusals.
struct HostErrorRow {
  int host_errno;
  DosError when_reading;
  DosError when_writing;
};

constexpr HostErrorRow kHostErrors[] = {
    {EINVAL, DosError::InvalidFunction, DosError::InvalidFunction},
    {ENOENT, DosError::FileNotFound, DosError::FileNotFound},
    {ENOTDIR, DosError::PathNotFound, DosError::PathNotFound},
    {ENAMETOOLONG, DosError::PathNotFound, DosError::PathNotFound},
    {ELOOP, DosError::PathNotFound, DosError::PathNotFound},
    {EMFILE, DosError::TooManyOpenFiles, DosError::TooManyOpenFiles},
    {ENFILE, DosError::TooManyOpenFiles, DosError::TooManyOpenFiles},
    {EACCES, DosError::AccessDenied, DosError::AccessDenied},
    {EPERM, DosError::AccessDenied, DosError::AccessDenied},
    {EISDIR, DosError::AccessDenied, DosError::AccessDenied},
    {EEXIST, DosError::AccessDenied, DosError::AccessDenied},
    {ENOTEMPTY, DosError::AccessDenied, DosError::AccessDenied},
    {EBUSY, DosError::AccessDenied, DosError::AccessDenied},
    {ETXTBSY, DosError::AccessDenied, DosError::AccessDenied},
    {EBADF, DosError::InvalidHandle, DosError::InvalidHandle},
    {ENOMEM, DosError::InsufficientMemory, DosError::InsufficientMemory},
    {EXDEV, DosError::NotSameDevice, DosError::NotSameDevice},
    {ENOSPC, DosError::DiskWrite, DosError::DiskWrite},
    {EDQUOT, DosError::DiskWrite, DosError::DiskWrite},
    {EFBIG, DosError::DiskWrite, DosError::DiskWrite},
    {EROFS, DosError::WriteProtected, DosError::WriteProtected},
    {ENXIO, DosError::DriveNotReady, DosError::DriveNotReady},
    {ENODEV, DosError::DriveNotReady, DosError::DriveNotReady},
    {ENOMEDIUM, DosError::DriveNotReady, DosError::DriveNotReady},
    // A read or write that would have to wait (files are never opened to wait).
    {EAGAIN, DosError::DriveNotReady, DosError::DriveNotReady},
    {EIO, DosError::DeviceReadFault, DosError::DeviceWriteFault},
};

// Operations that put data or names on the disk: a device failure there is a
// write fault.
bool IsWriting(HostOperation operation) {
  switch (operation) {
    case HostOperation::Create:
    case HostOperation::Write:
    case HostOperation::Close:
    case HostOperation::Rename:
    case HostOperation::Delete:
      return true;
    case HostOperation::Open:
    case HostOperation::Read:
    case HostOperation::Seek:
    case HostOperation::Query:
      return false;
  }
  return false;
}

}  // namespace

DosError DosErrorFromHost(int host_errno, HostOperation operation) {
  for (const HostErrorRow& row : kHostErrors) {
    if (row.host_errno == host_errno) {
      return IsWriting(operation) ? row.when_writing : row.when_reading;
    }
  }
  return DosError::AccessDenied;
}

}  // namespace vorlane
