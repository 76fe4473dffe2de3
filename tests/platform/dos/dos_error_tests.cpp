// The table from host errors to DOS error numbers.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos/dos_error.h"

namespace vorlane {
namespace {

TEST(DosErrorTest, HostErrorsMapToDosNumbers) {
  struct Case {
    int host_errno;
    HostOperation operation;
    int dos_number;
  };
  const Case cases[] = {
      {ENOENT, HostOperation::Open, 2},
      {ENOTDIR, HostOperation::Open, 3},
      {ENAMETOOLONG, HostOperation::Create, 3},
      {ELOOP, HostOperation::Open, 3},
      {EMFILE, HostOperation::Open, 4},
      {ENFILE, HostOperation::Create, 4},
      {EACCES, HostOperation::Open, 5},
      {EPERM, HostOperation::Delete, 5},
      {EISDIR, HostOperation::Open, 5},
      {EEXIST, HostOperation::Rename, 5},
      {ENOTEMPTY, HostOperation::Delete, 5},
      {EBUSY, HostOperation::Rename, 5},
      {ETXTBSY, HostOperation::Open, 5},
      {EBADF, HostOperation::Read, 6},
      {ENOMEM, HostOperation::Read, 8},
      {EXDEV, HostOperation::Rename, 17},
      {ENOSPC, HostOperation::Write, 101},
      {EDQUOT, HostOperation::Write, 101},
      {EFBIG, HostOperation::Write, 101},
      {EROFS, HostOperation::Create, 150},
      {ENXIO, HostOperation::Open, 152},
      {ENODEV, HostOperation::Open, 152},
      {ENOMEDIUM, HostOperation::Query, 152},
      {EINVAL, HostOperation::Seek, 1},
      // A device failure is a read fault on the way in, a write fault out.
      {EIO, HostOperation::Read, 161},
      {EIO, HostOperation::Open, 161},
      {EIO, HostOperation::Write, 160},
      {EIO, HostOperation::Close, 160},
      // A read that would have to wait is a device that is not ready.
      {EAGAIN, HostOperation::Read, 152},
      // Whatever the table does not know is a refusal.
      {EPIPE, HostOperation::Write, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumber(DosErrorFromHost(c.host_errno, c.operation)), c.dos_number)
        << "errno " << c.host_errno << " operation " << static_cast<int>(c.operation);
  }
}

}  // namespace
}  // namespace vorlane
