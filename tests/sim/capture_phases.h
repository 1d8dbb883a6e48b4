// The phases of a simulated capture and how status reads move them on.
// Both simulated instruments (tests/sim and tests/scope_sim) use it.
#pragma once

namespace capturephases {

constexpr int kOnlyWhenForced = -1;

// How many counted status reads report each phase before the instrument
// moves on; a phase whose reads are used up gives way at once (a count of 0
// skips it).
struct Steering {
    int preTriggerReads = 1;
    int waitingReads = 1; // kOnlyWhenForced: the trigger never comes by itself
    int postTriggerReads = 1;
};

// `Phase` lists Idle, the filling before the trigger, the wait for it, the
// filling after it and Done, in this order.
template <class Phase>
class Capture {
public:
    static_assert(int(Phase::Idle) == 0 && int(Phase::Done) == 4);

    Phase phase() const { return phase_; }
    void steer(const Steering &steering) { steering_ = steering; }
    void enter(Phase phase)
    {
        phase_ = phase;
        reads_ = 0;
    }
    // One status read that reports the phase.
    void countRead()
    {
        for (int limit = limitOf(phase_); limit >= 0 && reads_ >= limit; limit = limitOf(phase_))
            enter(Phase(int(phase_) + 1));
        ++reads_;
    }

private:
    // Reads the phase lasts; below 0 for a phase no read ends.
    int limitOf(Phase phase) const
    {
        switch (int(phase)) {
        case 1:
            return steering_.preTriggerReads;
        case 2:
            return steering_.waitingReads;
        case 3:
            return steering_.postTriggerReads;
        default:
            return -1;
        }
    }

    Steering steering_;
    Phase phase_ = Phase::Idle;
    int reads_ = 0;
};

} // namespace capturephases
