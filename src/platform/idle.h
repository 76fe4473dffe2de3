#pragma once
// The program's regular visit to the host. Every DOS call and every console
// call makes it before it does anything: a requested Ctrl-Break ends the run
// there, and the display does the work that has come due (the terminal draws
// the frame that is due and sends what the terminal could not take yet), so
// the screen keeps up while the program works without touching it. The
// machine owns the call (Machine::Idle) and hands it to its DOS services and
// its console layer.

namespace vorlane {

class IdleCall {
 public:
  virtual void Idle() = 0;

 protected:
  ~IdleCall() = default;
};

// For DOS services or a console layer built on their own (tests): the break
// check alone.
IdleCall& BreakCheckOnly();

}  // namespace vorlane
