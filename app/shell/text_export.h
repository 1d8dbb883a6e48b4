#pragma once

// The channel text export: the 24 lowest channels of one record as text, one
// line per sample with the three 8-channel bytes in hexadecimal.
//
//   Position   D23-16     D15-8      D7-0
//   000000          0          0          28
//   000001          0          A          FF
//
// A line is the position (from 0, at least six digits), ten blanks, the byte
// of D23-D16 (plane 2), ten blanks, D15-D8 (plane 1), ten blanks, D7-D0
// (plane 0); bytes in upper-case hexadecimal without leading zeros; CR LF
// after every line. Line i shows sample Adjaddr(0, rec) + i.
//
// Lines are formatted through lookup tables into large buffers and handed to
// the file a few megabytes at a time.

#include "state/program_state.h"

#include <QIODevice>
#include <QString>

#include <cstdint>

inline constexpr char ChannelTextHeader[] = "Position   D23-16     D15-8      D7-0";

struct ChannelTextResult {
    enum class End {
        Complete,     // all MemSize lines were written
        RecordEnded,  // the record's group ended first; the lines up to its last sample are written
        WriteFailed,  // the file could not be created or written; the previous file stays
    };
    End end = End::Complete;
    std::int64_t lines = 0;  // data lines written
    QString error;           // WriteFailed: why
};

// Writes the export of record rec into path: the header, then MemSize lines.
// Each column shows the channels it names: in channel mode 1 (D0-D15) and 2
// (D0-D7) a group runs through two or four planes, and the columns of the
// channels the mode does not have show 0. Every sample read lies inside its
// group: the export stops at the group's end instead of reading on into the
// next plane. The file is replaced only once it is complete; a failed write
// keeps the previous file.
ChannelTextResult exportChannelText(const QString& path, const ProgramState& s, std::int32_t rec);

// The three byte columns of one export, each `count` samples long.
struct ChannelColumns {
    const std::uint8_t* d23_16 = nullptr;
    const std::uint8_t* d15_8 = nullptr;
    const std::uint8_t* d7_0 = nullptr;
};

// Writes the header and `count` lines of the columns to out. False when a
// write fails.
bool writeChannelText(QIODevice& out, const ChannelColumns& columns, std::int64_t count);
