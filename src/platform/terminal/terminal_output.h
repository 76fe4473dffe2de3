#pragma once
// The one way output reaches the terminal, and never by waiting for it: what
// the terminal does not take at once stays queued here, and the display
// sends nothing new until it has gone (so a slow or stopped terminal gets the
// latest screen when it reads again, not every screen in between).
//
// A terminal or a pipe is written through a descriptor of its own, opened
// anew and non-blocking, so that the shell's descriptor (the same open file
// as our standard output) never sees O_NONBLOCK, even after a crash. Where
// that cannot be opened, standard output itself is made non-blocking and put
// back at every end.

#include <functional>
#include <string>
#include <string_view>

namespace vorlane {

class TerminalOutput {
 public:
  // Takes bytes and says how many it took (tests: a terminal that stalls).
  using Sink = std::function<size_t(std::string_view)>;

  explicit TerminalOutput(Sink sink) : sink_(std::move(sink)) {}
  // Output to fd; -1 for none (everything is dropped).
  static TerminalOutput ForDescriptor(int fd);
  ~TerminalOutput();
  TerminalOutput(TerminalOutput&& other) noexcept;
  TerminalOutput& operator=(TerminalOutput&&) = delete;
  TerminalOutput(const TerminalOutput&) = delete;

  // What is appended here goes after everything still queued.
  std::string& text() { return queued_; }
  // Sends what the terminal takes now; true when nothing is left queued.
  bool Flush();
  bool pending() const { return sent_ < queued_.size(); }
  // Drops what the terminal has not taken (a forced end); true when
  // anything was dropped, so that the terminal may be in the middle of a
  // sequence.
  bool Discard();
  // The terminal went away (hung up, closed): everything is dropped from now on.
  bool gone() const { return gone_; }

  // The non-blocking descriptor written to, for poll(); -1 for a sink.
  int fd() const { return fd_; }
  // The descriptor shared with the shell whose flags were changed, and the
  // flags to put back; -1 when there is none.
  int shared_flags_fd() const { return shared_flags_fd_; }
  int shared_flags() const { return shared_flags_; }
  // After the program was stopped and goes on: the shared descriptor is made
  // non-blocking again (a stop puts its flags back for the shell).
  void ResumeAfterStop();
  // The end: the shared descriptor gets its flags back (later writes wait).
  void GiveBackSharedDescriptor();

 private:
  TerminalOutput() = default;

  Sink sink_;
  int fd_ = -1;
  bool own_fd_ = false;
  int shared_flags_fd_ = -1;
  int shared_flags_ = 0;
  bool gone_ = false;
  std::string queued_;
  size_t sent_ = 0;  // bytes of queued_ already taken
};

}  // namespace vorlane
