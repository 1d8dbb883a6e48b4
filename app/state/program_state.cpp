#include "state/program_state.h"

namespace {
ProgramState* current = nullptr;
}

ProgramState& shared()
{
    if (!current) {
        // Never destroyed: windows and timers torn down late at exit still find
        // the state they were built on.
        static ProgramState* const program = new ProgramState;
        current = program;
    }
    return *current;
}

StateScope::StateScope() : fresh_(std::make_unique<ProgramState>()), previous_(current)
{
    current = fresh_.get();
}

StateScope::~StateScope()
{
    current = previous_;
}
