// Drawing a timing window: which rows reach the row renderer, where and from
// which plane; the trace area's width; clearing; the state listing; the
// record's alignment; positions kept inside the record.

#include "program.h"

#include "display/display.h"
#include "display/timing_view.h"
#include "shell/shell.h"
#include "support/driver_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using display_test::DrawLaCall;
using display_test::DrawLaLog;
using display_test::silently;

// Shared ground for the drawing tests: each sets bars and state for window 0, calls RedrawTimings
// and then checks the row calls a DrawLaLog has collected, or the state and controls the redraw
// left behind. The log has to exist before the redraw whose calls it is to hold.
class DrawTimingViewTest : public ::testing::Test {
 protected:
  // count is the distance from the first row to the last, not the number of rows: showRows(0, 2)
  // shows rows 0, 1 and 2.
  void showRows(int first, int count) {
    silently([&] {
      w0.VScroll1->setValue(first);
      w0.VScroll2->setValue(count);
    });
  }
  // Returns the first call with this row code, or null if the row was not drawn. The pointer leads
  // into log.calls, so it must not outlive the log.
  const DrawLaCall* callFor(int rowCode, const DrawLaLog& log) const {
    const auto it = std::find_if(log.calls.begin(), log.calls.end(),
                                 [&](const DrawLaCall& c) { return c.rowCode == rowCode; });
    return it == log.calls.end() ? nullptr : &*it;
  }
  // Must stay the first member: s and w0 are references taken from it during construction.
  display_test::Program p;
  ProgramState& s = p.s;
  form1& w0 = p.window(0);
};

// ---- Rows ------------------------------------------------------------------------

struct ChannelPlane {
  int channel;
  // The plane depends on the channel mode, the bit does not: channel 12 is bit 4 in modes 0 and 1,
  // but comes from plane 1 in the first and plane 2 in the second.
  int plane;
  int bit;
};

struct ModeCase {
  int mode;
  // For mode 1: 6 group rows + 32 channels - 1 hidden = 37.
  int rowsDrawn;
  std::vector<ChannelPlane> drawn;
  // Channel 1 is listed for each mode because the test hides it, whether or not the mode captures
  // it.
  std::vector<int> absent;  // channels the mode does not capture
};

class RowWalk : public DrawTimingViewTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RowWalk, DrawsEachShownRowFromItsPlaneInRowOrder) {
  const ModeCase& c = GetParam();
  s.LAPorts(LAPortsIndex::chmode) = std::uint8_t(c.mode);
  // Called after the mode is stored, so that the enabled channels are those of this case.
  SetChannelEnable();
  showRows(0, 69);
  s.ChDisplay(0, 7) = 1;    // channel 1 hidden: it leaves no gap
  s.TrackHeight(0, 6) = 3;  // channel 0 30 pixels high
  // Added to the screen start of 1000, this gives the first sample 1020 expected below.
  s.Adjaddr(0, 0) = 20;
  silently([&] { w0.HScroll1->setValue(1000); });
  s.CursorPos(0, CursorKind::FirstSample) = 1000;

  DrawLaLog log;
  RedrawTimings();

  ASSERT_EQ(int(log.calls.size()), c.rowsDrawn);
  // The first row starts 5 pixels above the picture's edge. Only drawn rows move top on, so a gap
  // left for hidden row 7 would fail the check of the next row.
  int top = -5;
  int previousRow = -1;
  for (const DrawLaCall& call : log.calls) {
    // Turns the row code back into its display row by searching window 0's 70 entries of ChOrder.
    // A code that is not there comes out as 70.
    const int row = int(std::find(s.ChOrder.ptr(0, 0), s.ChOrder.ptr(69, 0) + 1, call.rowCode) - s.ChOrder.ptr(0, 0));
    EXPECT_GT(row, previousRow);
    EXPECT_NE(row, 7);
    EXPECT_EQ(call.top, top) << "row " << row;
    EXPECT_EQ(call.colour, std::uint32_t(s.Scolor(ScolorRole::FirstRow + row))) << "row " << row;
    EXPECT_EQ(call.heightCode, s.TrackHeight(0, row));
    EXPECT_EQ(call.firstSample, 1020);
    EXPECT_EQ(call.zoom, s.Zoom(0));
    // Codes below 30 are group rows, which use plane 0. A channel row has code 30 + channel, and
    // its plane is checked against the table after the loop.
    if (call.rowCode < 30) {
      EXPECT_EQ(call.plane, 0);
    }
    top += display::rowHeight(s.TrackHeight(0, row));
    previousRow = row;
  }
  EXPECT_EQ(s.RowTop, top + 18);  // where the cursor lines end
  for (const ChannelPlane& ch : c.drawn) {
    const DrawLaCall* call = callFor(30 + ch.channel, log);
    ASSERT_NE(call, nullptr) << "channel " << ch.channel;
    EXPECT_EQ(call->plane, ch.plane) << "channel " << ch.channel;
    EXPECT_EQ(call->bit, ch.bit) << "channel " << ch.channel;
  }
  for (int channel : c.absent) EXPECT_EQ(callFor(30 + channel, log), nullptr) << "channel " << channel;
}

// 6 group rows and the channels the mode captures, less the hidden one.
INSTANTIATE_TEST_SUITE_P(ChannelModes, RowWalk,
                         ::testing::Values(ModeCase{0, 69, {{0, 0, 0}, {12, 1, 4}, {45, 5, 5}, {63, 7, 7}}, {1}},
                                           ModeCase{1, 37, {{12, 2, 4}, {33, 4, 1}, {45, 6, 5}}, {1, 16, 31, 48}},
                                           ModeCase{2, 21, {{7, 0, 7}, {33, 4, 1}, {39, 4, 7}}, {1, 8, 31, 40}}));

TEST_F(DrawTimingViewTest, DrawsOnlyTheRowsFromTheFirstShownOnNeverBeyondTheLast) {
  struct Case {
    int first, count;
    std::vector<int> rows;
  };
  // Stays hidden for all cases. A hidden row still counts towards the range: first 0 and count 4
  // reach row 4 and draw four rows, with no fifth taken in to replace row 3.
  s.ChDisplay(0, 3) = 1;
  for (const Case& c : {Case{0, 4, {0, 1, 2, 4}}, Case{60, 20, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69}},
                        Case{2, 3, {2, 4, 5}}}) {
    showRows(c.first, c.count);
    DrawLaLog log;
    RedrawTimings();
    std::vector<int> codes;
    for (const DrawLaCall& call : log.calls) codes.push_back(call.rowCode);
    std::vector<int> expected;
    // Calls carry row codes, so the expected display rows are translated through ChOrder before
    // comparing.
    for (int row : c.rows) expected.push_back(s.ChOrder(row, 0));
    EXPECT_EQ(codes, expected) << "first " << c.first << " count " << c.count;
  }
}

// ---- Trace area ------------------------------------------------------------------------

TEST_F(DrawTimingViewTest, TraceAreaEndsHundredColumnsBeforeTheMemoryEndAndIsNeverEmpty) {
  struct Case {
    float zoomFactor;
    std::int32_t screenStart;
    int columns;  // -1: the whole width
  };
  // The margin of 100 is in columns, taken off after zooming: at 0.005 the 10032 samples left from
  // 90000 fill about 50 columns, and 50 - 100 is raised to 1. Taken off as samples it would leave
  // 49. At 99999 the sum is 100032 - 99999 - 100 = -67, also raised to 1.
  for (const Case& c : {Case{0, 0, -1},            // a zoom factor of 0 draws as 1
                        Case{1, 99000, 932},       // 100032 - 99000 - 100
                        Case{1, 99999, 1},         // past the end: one column
                        Case{0.005f, 90000, 1}}) {
    silently([&] { w0.HScroll1->setValue(c.screenStart); });
    s.ZoomFactor(0) = c.zoomFactor;
    DrawLaLog log;
    RedrawTimings();
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls[0].columns, c.columns < 0 ? s.DrawWidth : c.columns) << c.zoomFactor << " " << c.screenStart;
    // DrawWidth keeps the full width even when the traces get fewer columns.
    EXPECT_EQ(s.DrawWidth, int(w0.ScaleWidth() - w0.Picture1->Left() - 2));
  }
  // A usable factor is left as it was, while a 0 is replaced in the state itself, not just for the
  // drawing. The loop overwrites its own 0 case, so that is repeated here.
  EXPECT_EQ(s.ZoomFactor(0), 0.005f);
  s.ZoomFactor(0) = 0;
  RedrawTimings();
  EXPECT_EQ(s.ZoomFactor(0), 1.f);
}

TEST_F(DrawTimingViewTest, ClearsFirstUnlessPersistenceIsOn) {
  struct Case {
    std::uint8_t clear, persist;
    bool kept;
  };
  const forms::ColorRef mark = forms::RGB(1, 2, 3);
  for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{0, 0, true}}) {
    s.ClearBeforeDraw = c.clear;
    s.Persist = c.persist;
    // Set again for each case, as a redraw that clears wipes it out.
    w0.Picture1->PSet(700, 700, mark);
    DrawLaLog log;  // the traces draw nothing
    RedrawTimings();
    EXPECT_EQ(w0.Picture1->Point(700, 700) == mark, c.kept) << int(c.clear) << int(c.persist);
  }
}

// ---- State listing ---------------------------------------------------------------------

TEST_F(DrawTimingViewTest, StateListingLaysOutItsColumnsAndListsFromTheBarPosition) {
  p.main().munsTATEview->setChecked(true);
  // Hides all 30 columns first, so that the layout depends only on those switched on below.
  for (int k = 0; k < 30; ++k) s.StateColDisplay(0, k) = 1;
  struct Column {
    int group, base, msb;
  };
  // Column 1 stays hidden; a binary group wider than 9 bits takes msb + 12.
  const std::array<Column, 4> columns{{{10, 0, 7}, {11, 0, 7}, {12, 3, 15}, {13, 3, 8}}};
  for (int k = 0; k < 4; ++k) {
    s.StateColGroup(0, k) = columns[k].group;
    s.StateBase(columns[k].group) = columns[k].base;
    s.StateMsb(columns[k].group) = columns[k].msb;
    // Bit b of each group reads channel b, so the 8 bits of group 10 come straight from the bytes
    // written to plane 0.
    for (int b = 0; b < 32; ++b) s.StateCh(b, columns[k].group) = b;
    s.StateColDisplay(0, k) = k == 1 ? 1 : 0;
  }
  // Samples 1000 to 1029 of channels 0-7 count up from 0.
  for (int n = 0; n < 30; ++n) s.CapBuf((1000 + n) % 1024, (1000 + n) / 1024, 0, 0) = std::uint8_t(n);
  // The bar position 990 plus this alignment gives sample 1000, where the counting bytes begin.
  s.Adjaddr(0, 0) = 10;
  showRows(0, 2);  // the three group rows 0 to 2
  silently([&] { w0.ScrollBar1->setValue(990); });

  RedrawTimings();

  // Each entry is where a column starts. Column 0 takes 14 (17 to 31), hidden column 1 takes
  // nothing, column 2 takes 15 + 12 = 27 (31 to 58), and column 3, with just 9 bits, takes 14
  // again (58 to 72). Later hidden columns stay at 72.
  const std::array<int, 6> x{17, 31, 31, 58, 72, 72};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.StateColX(k), x[k]) << "column " << k;
  EXPECT_EQ(s.StateColX(21), 72);
  EXPECT_EQ(display::stateValueText(s, 10, 0), "00");
  // Entry 29 reads sample 1029, whose byte is 29, hexadecimal 1D.
  EXPECT_EQ(display::stateValueText(s, 10, 29), "1D");
  // The bar and its buttons A, B, T stand beside the listing, which begins
  // under the last row.
  const int listingTop = 3 * 26 - 5 + 18;
  // Three rows of 26 pixels from -5 end at 73, and 18 more give 91.
  EXPECT_EQ(w0.ScrollBar1->Top(), w0.Picture1->Top() + listingTop);
  EXPECT_EQ(w0.ScrollBar1->Max(), w0.HScroll1->Max());
  EXPECT_EQ(w0.Command3->Top(), w0.ScrollBar1->Top() + w0.ScrollBar1->Height());
  EXPECT_EQ(w0.Command2->Top(), w0.Command3->Top() + w0.Command3->Height());
  EXPECT_EQ(w0.Command1->Top(), w0.Command2->Top() + w0.Command2->Height());
}

struct ValueCase {
  const char* name;
  int base, msb;
  // Least significant byte first: 0A, B1 reads as B10A.
  std::array<std::uint8_t, 4> bytes;
  const char* bits;  // most significant first
  // Index into the user mnemonics; it matters to the user bases.
  int symbol;
  const char* text;
};

class StateValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StateValueText, FormatsByTheGroupsBase) {
  const ValueCase& c = GetParam();
  StateScope scope;
  ProgramState& s = scope.get();
  s.StateBase(4) = c.base;
  s.StateMsb(4) = c.msb;
  for (int b = 0; b < 4; ++b) s.StateVal(b, 4, 7) = c.bytes[std::size_t(b)];
  const int bits = int(std::strlen(c.bits));
  // The text has its highest bit first while StateBits counts from the lowest, so it is stored
  // backwards. The entries are the characters '0' and '1', not numbers.
  for (int l = 0; l < bits; ++l) s.StateBits(l, 4, 7) = std::uint8_t(c.bits[bits - 1 - l]);
  s.StateSym(4, 7) = c.symbol;
  // Bases 4 to 7 select user tables 0 to 3. Entry 3 is filled, so symbol 3 finds a name and symbol
  // 1000 gives empty text.
  if (c.base >= 4 && c.base <= 7) s.UserMnemonic(3, c.base - 4) = "READ";
  EXPECT_EQ(display::stateValueText(s, 4, 7), QByteArray(c.text));
}

// Several cases put a nonzero byte just above the group's msb, which must not show up: hex8
// ignores its FF, dec8 its 9. The ASCII cases put the higher byte first and drop a line feed,
// while byte 20 and a space are kept. Decimal text starts with a space, and an unknown base gives
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Bases, StateValueText,
    ::testing::Values(ValueCase{"hex8", 0, 7, {0x0A, 0xFF, 0, 0}, "", 0, "0A"},
                      ValueCase{"hex16", 0, 15, {0x0A, 0xB1, 0xFF, 0}, "", 0, "B10A"},
                      ValueCase{"hex32", 0, 31, {1, 2, 3, 4}, "", 0, "04030201"},
                      ValueCase{"dec32", 1, 31, {255, 255, 255, 255}, "", 0, " 4294967295"},
                      ValueCase{"dec8", 1, 7, {7, 9, 0, 0}, "", 0, " 7"},
                      ValueCase{"ascLineFeed", 2, 15, {10, 'A', 0, 0}, "", 0, "A"},
                      ValueCase{"ascSpace", 2, 15, {' ', 20, 0, 0}, "", 0, "\x14 "},
                      ValueCase{"bin4", 3, 3, {0, 0, 0, 0}, "1010", 0, "1010"},
                      ValueCase{"userMatch", 5, 7, {0, 0, 0, 0}, "", 3, "READ"},
                      ValueCase{"userNone", 5, 7, {0, 0, 0, 0}, "", 1000, ""},
                      ValueCase{"otherBase", 9, 7, {5, 0, 0, 0}, "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Alignment and positions --------------------------------------------------------

// The acquisition run stores the alignment of a capture with the record it
// fills; the drawing of a window takes its record's own.
TEST_F(DrawTimingViewTest, EachRecordKeepsTheAlignmentOfItsOwnCapture) {
  p.main().data2timing->setChecked(true);  // each window shows its own record
  s.WinRec(0) = 0;
  s.WinRec(1) = 1;
  // Runs one capture by clicking "go" with a driver log that reports the given alignment. CurWin
  // chooses the window, and WinRec the record it fills; CurWin goes back to 0 afterwards.
  const auto capture = [&](int window, std::int32_t alignment) {
    const o7090::test::DriverLog driver([](int, int) { return std::uint8_t(3); }, alignment);
    s.Capture = 0;  // "Single"
    s.CurWin = window;
    o7090::test::click(p.main(), "go");
    s.CurWin = 0;
  };
  // Redraws and subtracts the screen start from the first sample, which leaves the alignment used.
  // The first call belongs to window 0; at() throws if nothing was drawn.
  const auto drawnFrom = [&] {
    DrawLaLog log;
    RedrawTimings();
    return log.calls.at(0).firstSample - s.CursorPos(0, CursorKind::FirstSample);
  };
  capture(0, 12);  // into record 0, shown in window 0
  EXPECT_EQ(drawnFrom(), 12);
  capture(1, 30);  // into record 1
  EXPECT_EQ(s.Adjaddr(0, 1), 30);
  EXPECT_EQ(drawnFrom(), 12);
  s.Adjaddr(0, 0) = 7;  // a settings file restores record 0's
  EXPECT_EQ(drawnFrom(), 7);
  capture(0, 40);  // record 0 captured again
  EXPECT_EQ(drawnFrom(), 40);
  EXPECT_EQ(s.Adjaddr(0, 1), 30);
  // The alignment follows the record, not the window: the same window changes from 40 to 30
  // without a new capture.
  s.WinRec(0) = 1;  // window 0 now shows record 1
  EXPECT_EQ(drawnFrom(), 30);
}

TEST_F(DrawTimingViewTest, NoPositionOutsideTheRecordReachesALibrary) {
  // Nonzero, to show that positions are limited before the alignment is added: 500000 becomes
  // 99999 and then 100008, and -40 becomes 0 and then 9.
  s.Adjaddr(0, 0) = 9;
  s.CursorPos(0, CursorKind::FirstSample) = 500000;  // beyond the 100000 samples in use
  s.CursorPos(0, CursorKind::B) = -40;
  DrawLaLog log;
  RedrawTimings();
  EXPECT_EQ(log.calls.at(0).firstSample, 99999 + 9);
  EXPECT_EQ(s.StartPos, 0 + 9);  // the levels at cursor B, read last
}

}  // namespace
