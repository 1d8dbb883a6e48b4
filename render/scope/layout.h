// Where the oscilloscope component keeps its settings in the caller's two
// records: element numbers of ScopeState (bytes) and word numbers of
// ScopeConfig (32-bit words), the internal buffers and the capacities.
#pragma once

#include "out7090.h"

#include <cstdint>

namespace scope {

constexpr int kConfigWords = OUT7090_SCOPE_CONFIG_WORDS;
constexpr uint32_t kStateBytes = OUT7090_SCOPE_STATE_BYTES;
constexpr uint32_t kBufferBytes = OUT7090_SCOPE_BUFFER_BYTES;
constexpr int32_t kMaxSamples = OUT7090_SCOPE_MAX_SAMPLES;
constexpr int kSourceEntries = OUT7090_SCOPE_SOURCE_ENTRIES;
constexpr int kChannelEntries = 8;
constexpr int kSlots = 4;

// ScopeState elements.
namespace st {
constexpr int ControlShadow = 29;   // printer-port control register; bit 2 = power
constexpr int PortKind = 32;        // printer port found: 0 none, 1 bidirectional, 2 EPP
constexpr int HandshakeByte = 33;   // last byte of a handshake round
constexpr int Interface = 34;       // 0 bidirectional port, 1 EPP port, 3 USB
constexpr int CalFlag = 65;         // 1 = calibrate at this start
constexpr int CalMarker = 66;       // 0x55 once calibrated
constexpr int CalInhibit = 82;
constexpr int CalVolts = 84;        // 84-91: volts codes at the last calibration
constexpr int CalTimebase = 92;     // timebase code at the last calibration or set-up
constexpr int Divider = 93;         // 93-100: input divider per channel
constexpr int Passes = 101;         // equivalent-time passes merged
constexpr int LeadIn = 103;         // 1 = the block carries a lead-in
constexpr int DataRead = 104;       // 1 = the record is already in the caller's buffers
constexpr int RecordComplete = 105;
constexpr int DirectSelect = 106;
constexpr int ShadowXA = 107;       // 107-110
constexpr int ShadowX7 = 111;       // 111-114
constexpr int ShadowX8 = 115;       // 115-118
constexpr int ShadowX9 = 119;       // 119-122
constexpr int FrontA = 131;         // 131-134 front-end byte A per slot
constexpr int FrontASent = 135;
constexpr int FrontB = 139;
constexpr int FrontBSent = 143;
constexpr int FrontASaved = 147;    // 147-150, around a calibration
constexpr int CalSavedXA = 151;
constexpr int FrontBSaved = 152;    // 152-155
constexpr int CalSavedX9 = 156;
constexpr int ChannelMap = 157;     // 157-164
constexpr int SecondMap = 165;      // 165-172
constexpr int OptionBit1 = 173;     // 0 = clock synthesizer, 2 = prescaler
constexpr int InterleaveAtSetup = 174;
constexpr int LastClockCode = 175;  // 0xFF = none
constexpr int Model = 176;
constexpr int CorrectionEnable = 1000;
constexpr int Interleave = 1001;
constexpr int Prescaler = 1002;
constexpr int OptionBit1Copy = 1003;
constexpr int Phase0Shift = 1004;
constexpr int OptionBit2 = 1005;
constexpr int TestMode = 1006;
constexpr int FoundAt = 1007;
constexpr int LinkKind = 1008;
constexpr int CalRequest = 1009;
constexpr int OptionBit0 = 1010;
constexpr int FixedCount = 1011;
constexpr int OptionBit3 = 1012;
constexpr int Tables = 1024;        // 16 correction tables of 256 bytes
constexpr int TableBytes = 256;
// The pass counters of the equivalent-time sub-positions have an area of
// their own, so no assembled record can run over them.
constexpr int PassCounters = 5120;
constexpr int PassCounterBytes = 256;
constexpr int Crossings = 9216;     // fine offsets, one byte per crossing
constexpr int CrossingCount = 9472;
constexpr int MaxCrossings = 255;
constexpr uint32_t Buffers = 10240; // six internal buffers of kBufferBytes
// Scratch space for USB block reads and interleave merges, beyond the last
// internal buffer so the two never overlap.
constexpr uint32_t Scratch = Buffers + 6 * kBufferBytes;
constexpr uint32_t ScratchBytes = kBufferBytes;
static_assert(Scratch + ScratchBytes == kStateBytes);
} // namespace st

// ScopeConfig words.
namespace cw {
constexpr int DataPort = 28;
constexpr int StatusPort = 29;
constexpr int ControlPort = 30;
constexpr int EppDataPort = 32;
constexpr int PollDeadline = 36;
constexpr int LastCalibration = 37;
constexpr int Platform = 91;
constexpr int Correction = 93;      // 93-96 half 0, 101-104 half 1; 97-100, 105-108 copies
constexpr int CalDeadline = 109;
constexpr int RawStart = 110;
constexpr int RecordStart = 111;
constexpr int RecordLength = 112;
constexpr int OffsetDac0 = 113;     // half 0 of slots 0-3
constexpr int OffsetDac1 = 117;     // half 1
constexpr int LevelDac = 121;
constexpr int LogicSum = 126;
constexpr int Sums = 127;           // slot s, half h, phase p at 127 + 6s + 3h + p
constexpr int MidSums = 151;
constexpr int HighSums = 175;
constexpr int SumWords = 24;
constexpr int Gain = 199;           // 199, 200; kept copies 201-208
constexpr int CrossingPositions = 209;
static_assert(CrossingPositions + st::MaxCrossings <= kConfigWords);
} // namespace cw

constexpr int32_t kAssembledStart = 525312; // where detection puts the assembled record
constexpr int32_t kMidScaleSum = 128 * 502;

} // namespace scope
