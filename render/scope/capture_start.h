// Arming one acquisition: sample block, front end, offset and level DACs,
// trigger, sample counter, the arm strobes and the poll deadline.
#pragma once

#include "capture_args.h"

namespace scope {

// The whole start; `length` is the record length (word 112 on a re-arm).
void StartAcquisition(const CaptureArgs &a, Scope &sc, int32_t length);

// Front-end bytes A and B of every slot from volts/div, decade and
// coupling; sent only where they changed since they were last sent.
void BuildChannelConfig(const CaptureArgs &a, Scope &sc);
void ApplyChannelConfig(Scope &sc);
void RecordFrontEndSent(Scope &sc);

// Offset DAC word of index k (0-7 with the current corrections, 8-15 with
// the corrections saved after the mid-scale trim) for position v.
void ComputeOffsetDac(const CaptureArgs &a, Scope &sc, int32_t v, int k);
void LoadLevelDacs(Scope &sc, const uint8_t levels[4]);

void SetupTrigger(const CaptureArgs &a, Scope &sc);
void LoadTriggerCount(Scope &sc, uint32_t word, int slot);
void SetSampleCounter(uint8_t model, uint8_t code, int32_t position, uint8_t counterMode, Scope &sc);

} // namespace scope
