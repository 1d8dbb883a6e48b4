/*
 * Gathers the sample buffers into one table indexed by place, so that readers need not know
 * whether a buffer is the caller's or internal, and fills the caller's display offsets.
 */
#include "capture_args.h"

namespace scope {

void CaptureArgs::writeDisplayOffsets(int32_t d) const {
    if (!displayOffsets)
        return;
    for (int i = 0; i < 8; ++i)
        displayOffsets[i] = d;
    for (int i = 36; i < 40; ++i)
        displayOffsets[i] = d;
}

BufferTable InternalBufferTable(Scope &sc) {
    BufferTable t;
    for (int k = 0; k < 4; ++k)
        t.place[k] = sc.internal(k);
    t.place[kLogicPlace] = sc.internal(4);
    t.place[kLogicPlace + 1] = sc.internal(5);
    t.place[kCrossingPlace] = {sc.state() + st::Crossings, st::MaxCrossings + 1};
    return t;
}

BufferTable BuildBufferTable(const CaptureArgs &a, Scope &sc, bool withCrossings) {
    // The caller's buffers are left out at these codes, even when given.
    if (a.timebase <= 7) {
        BufferTable t = InternalBufferTable(sc);
        if (!withCrossings)
            t.place[kCrossingPlace] = {};
        return t;
    }
    BufferTable t;
    for (int k = 0; k < 4; ++k)
        if (a.channel[k])
            t.place[k] = {a.channel[k], kBufferBytes};
    for (int k = 0; k < 2; ++k)
        if (a.logic[k])
            t.place[kLogicPlace + k] = {a.logic[k], kBufferBytes};
    if (withCrossings)
        t.place[kCrossingPlace] = {sc.state() + st::Crossings, st::MaxCrossings + 1};
    return t;
}

} // namespace scope
