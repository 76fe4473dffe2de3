/*
 * Backs a Machine's three standard streams with in-memory files, so a test supplies input up front
 * and can read output while the machine still exists. TestRun builds a Run on such a machine and
 * then starts it up.
 */
#include "support/test_machine.h"

#include <sys/mman.h>
#include <unistd.h>

namespace vorlane::testing {

TestMachine::TestMachine(MachineOptions options, std::string input) {
  in_fd_ = memfd_create("vorlane-test-in", 0);
  out_fd_ = memfd_create("vorlane-test-out", 0);
  err_fd_ = memfd_create("vorlane-test-err", 0);
  if (!input.empty() && write(in_fd_, input.data(), input.size()) < 0) input.clear();
  // The write left the offset at the end; without rewinding, reading would start at end of file.
  lseek(in_fd_, 0, SEEK_SET);
  options.in_fd = in_fd_;
  options.out_fd = out_fd_;
  options.err_fd = err_fd_;
  if (options.program_host_path.empty()) options.program_host_path = program_folder_.Path("vorlane");
  machine_ = std::make_unique<Machine>(std::move(options));
}

TestMachine::~TestMachine() {
  // The machine goes first, while the descriptors it was given are still open.
  machine_.reset();
  close(in_fd_);
  close(out_fd_);
  close(err_fd_);
}

namespace {

std::string ReadWhole(int fd) {
  std::string data;
  char buffer[4096];
  off_t offset = 0;
  ssize_t n;
  // pread takes its own offset, so collecting output midway does not move the position for the
  // next write.
  while ((n = pread(fd, buffer, sizeof buffer, offset)) > 0) {
    data.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return data;
}

}  // namespace

std::string TestMachine::Output() const { return ReadWhole(out_fd_); }

std::string TestMachine::ErrorOutput() const { return ReadWhole(err_fd_); }

std::string TestMachine::ScreenRow(int row) const {
  std::string text;
  for (int column = 0; column < 80; ++column) {
    // A row is 80 cells of two bytes: row 2, column 3 is read at 2 * 160 + 6 = 326.
    text += static_cast<char>(machine_->vga().TextByte(static_cast<size_t>(row) * 160 + column * 2));
  }
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

TestRun::TestRun(MachineOptions options, std::string input)
    : test_machine(std::move(options), std::move(input)), run(test_machine.machine()) {
  run.machine.crt().StartUp();
}

}  // namespace vorlane::testing
