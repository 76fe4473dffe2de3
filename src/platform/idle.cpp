#include "platform/idle.h"

#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

class BreakCheck final : public IdleCall {
 public:
  void Idle() override { CheckBreak(); }
};

}  // namespace

IdleCall& BreakCheckOnly() {
  static BreakCheck check;
  return check;
}

}  // namespace vorlane
