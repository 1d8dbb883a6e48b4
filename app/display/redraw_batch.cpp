// Holding back redraws while a procedure writes many controls.

#include "display/display.h"
#include "state/program_state.h"

#include <exception>
#include <utility>

namespace {

int depth = 0;
bool due = false;
std::uint64_t runs = 0;

}  // namespace

RedrawBatch::RedrawBatch() { ++depth; }

// The redraw runs like any other step of the closing procedure: an error in
// it travels on to the handler's road. While an error is already on its way
// the windows are left as they are.
RedrawBatch::~RedrawBatch() noexcept(false) {
  if (--depth > 0 || !std::exchange(due, false) || std::uncaught_exceptions() > 0) return;
  ProgramState& s = shared();
  const std::uint8_t updating = s.Updating;
  RedrawTimings();
  s.Updating = updating;
}

bool RedrawBatch::defer() {
  if (depth > 0) {
    due = true;
    shared().Updating = 0;
    return true;
  }
  ++runs;
  return false;
}

std::uint64_t RedrawBatch::redrawsRun() { return runs; }
