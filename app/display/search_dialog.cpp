/*
 * Builds a 64-channel pattern from typed text, presets, cursor levels or group values and scans
 * the current window's record for it. Whatever the source, the pattern passes through the two text
 * boxes, and Text2Searchdata turns them into the value and mask words of SearchData that the scan
 * reads. The group fields are kept in the shared state, so hiding their frame loses nothing. After
 * a scan the found position goes back to CursorPos and from there to the window's labels and bars.
 */
#include "display/search_dialog.h"

#include "display/display.h"
#include "display/form1.h"
#include "display/group_lists.h"
#include "setup/trig_tables.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int Boxes = 2;
constexpr int QuarterLength = 16;  // characters of one quarter of the pattern
constexpr int PositionsTable = 11;
// The scan gets its start position in the element numbered by the cursor kind and its result is
// read from this one.
constexpr int ResultElement = 3;
constexpr int Channels = 64;

// Text2Searchdata later turns the capitals into "x", like every character that is not "1" or "0".
const QString AllDontCare = QString(frmSearch::WordLength, QLatin1Char('X'));

// The first four captions are also the patterns themselves: cmdTrans_Click copies them into board
// 1's box, so each has to stay 32 characters long, D31 first.
constexpr std::array<const char*, frmSearch::Sources> SourceCaptions{
    "XXXXXXXXXXXXXXXXXXXXXXXX11111111", "XXXXXXXXXXXXXXXX11111111XXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX00000000",
    "XXXXXXXXXXXXXXXX00000000XXXXXXXX", "Cursor A data", "Cursor B data", "Trigger bar data"};
constexpr int Presets = 4;

// The level copy of source 4, 5 or 6.
const Table<std::uint8_t, 69>& levelCopy(const ProgramState& s, int source) {
  switch (source) {
    case 4: return s.CursorAData;
    case 5: return s.CursorBData;
    default: return s.TrigBarData;
  }
}

// The value of a group field's text, or nothing when the field does not apply.
// Hexadecimal: the leading hex digits as an unsigned number, applied when
// the text is a number or the value is not 0. Decimal: the trigger window's
// reader, taking also the unsigned values that 32 bits hold.
std::optional<std::uint32_t> fieldValue(const QString& text, bool decimal) {
  if (decimal) return DecimalFieldValue(text, true);
  const std::uint32_t value = forms::ValUnsignedHex(text);
  // Text without hex digits also reads as 0, so a typed "0" is told apart here: "0" is applied,
  // "zz" leaves the field out.
  if (value == 0 && !forms::IsNumeric(text)) return std::nullopt;
  return value;
}

}  // namespace

frmSearch::frmSearch() : Form("frmSearch") {
  setCaption("Search data");
  setScaleMode(forms::ScaleUnit::Pixels);
  const QString courier = QStringLiteral("Courier New");

  struct Box {
    int label;
    const char* caption;
    const char* tip;
    const char* text;
  };
  // A label's index is not its box's index: box 0 goes with label 2 and box 1 with label 0, while
  // label 1 is "Search by".
  static constexpr std::array<Box, Boxes> Designs{
      {{2, "Board1 D31--D0", "Search word board1 D31--D0", "xxxxxxxxxxxxxxxx0000xxxx11111111"},
       {0, "Board2 D31--D0", "Search word board2 D31--D0", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}}};
  for (int i = 0; i < Boxes; ++i) {
    const Box& d = Designs[i];
    const int top = 8 + 28 * i;
    lbQualify.Load(*this, d.label, d.caption).Move(8, top + 3, 100, 18);
    forms::TextBox& box = TextSearch.Load(*this, i);
    box.Move(110, top, 290, 22);
    box.setFontName(courier);
    box.setMaxLength(WordLength);
    box.setToolTipText(d.tip);
    box.setText(d.text);
  }
  lbQualify.Load(*this, 1, "Search by").Move(8, 67, 70, 18);
  static constexpr std::array<const char*, 3> Starts{"Cursor A", "Cursor B", "Trigger cursor"};
  for (int i = 0; i < 3; ++i) optVbar.Load(*this, i, Starts[i]).Move(80 + 96 * i, 64, 94, 22);
  optVbar(0).setValue(true);
  cmdSearch.Load(*this, 0, "Forward").Move(8, 94, 96, 26);
  cmdSearch.Load(*this, 1, "Backward").Move(112, 94, 96, 26);

  Frame1->Move(8, 128, 320, 212);
  for (int i = 0; i < Sources; ++i) {
    forms::OptionButton& source = OptData.Load(*Frame1, i, SourceCaptions[i]);
    source.Move(10, 20 + 26 * i, 300, 22);
    source.setFontName(courier);
  }
  OptData(1).setValue(true);
  cmdTrans->Move(340, 220, 50, 26);

  Check2->Move(8, 348, 140, 22);
  Frame3->Move(8, 374, 392, 140);
  for (int k = 0; k < Fields; ++k) {
    Combo4.Load(*Frame3, k, forms::ComboBox::DropDownList).Move(10, 20 + 28 * k, 140, 22);
    forms::TextBox& value = Text1.Load(*Frame3, k);
    value.Move(156, 20 + 28 * k, 90, 22);
    value.setMaxLength(8);
    value.setText("Text1");
  }
  Option1.Load(*Frame3, 0, "Hex").Move(260, 20, 110, 22);
  Option1.Load(*Frame3, 1, "Decimal").Move(260, 44, 110, 22);
  Command2->Move(260, 72, 110, 26);
  Command4->Move(260, 104, 110, 26);
  Frame3->setVisible(false);

  // The form's own size is given in twips, although its controls are placed in pixels.
  Move(0, 0, forms::pixelsToTwips(420), forms::pixelsToTwips(560));

  // The handlers are attached after the initial values are set, so the filler "Text1" in the group
  // fields cannot reach SearchGroupText from here.
  TextSearch.LostFocus = [this](int i) { TextSearch_Validate(i); };
  cmdSearch.Click = [this](int i) { cmdSearch_Click(i); };
  cmdTrans->Click = [this] { cmdTrans_Click(); };
  Check2->Click = [this] { Check2_Click(); };
  Combo4.Click = [this](int i) { Combo4_Click(i); };
  Text1.Change = [this](int i) { Text1_Change(i); };
  Option1.Click = [this](int i) { Option1_Click(i); };
  Command2->Click = [this] { Command2_Click(); };
  Command4->Click = [this] { Command4_Click(); };
}

// ---- The pattern and the search ------------------------------------------------------

void frmSearch::Text2Searchdata() {
  ProgramState& s = shared();
  // D63 first: board 2's 32 positions, then board 1's.
  QString pattern;
  for (int box : {1, 0}) {
    // The quarter loop below indexes characters 0 to 63 unchecked, so each box has to supply its
    // full 32.
    QString text = ToWidth(TextSearch(box).Text(), WordLength, QLatin1Char('x'));
    for (QChar& c : text) {
      if (c != QLatin1Char('1') && c != QLatin1Char('0')) c = QLatin1Char('x');
    }
    pattern += text;
  }
  const bool eightChannels = s.LAPorts(LAPortsIndex::chmode) == 2;
  for (int box : {1, 0}) {
    const QString text = pattern.mid(box == 1 ? 0 : WordLength, WordLength);
    // Only the boxes are shortened in this mode; the words below still come from the pattern as it
    // was read.
    TextSearch(box).setText(eightChannels ? QString(QuarterLength, QLatin1Char('x')) + text.right(QuarterLength)
                                          : text);
  }
  // Quarter q (D63-D48 first) feeds value element 3 - q and mask element 7 - q.
  for (int e = 0; e < 8; ++e) s.SearchData(e) = 0;
  for (int q = 0; q < 4; ++q) {
    for (int k = 0; k < QuarterLength; ++k) {
      const QChar c = pattern[QuarterLength * q + k];
      // The first character of a quarter is its bit 15. Character 63 (q = 3, k = 15) is D0 and
      // sets bit 0 of element 0 for "1" or of element 4 for "x".
      const std::int32_t bit = 1 << (QuarterLength - 1 - k);
      // A "0" sets neither bit, which is why all eight elements are cleared first.
      if (c == QLatin1Char('1')) s.SearchData(3 - q) |= bit;
      else if (c == QLatin1Char('x')) s.SearchData(7 - q) |= bit;
    }
  }
}

// The index is not needed, since SearchData spans both boards and is rebuilt from both boxes.
void frmSearch::TextSearch_Validate(int) { Text2Searchdata(); }

void frmSearch::cmdSearch_Click(int index) {
  // Command2_Click fills the boxes without rebuilding SearchData, so the words are brought up to
  // date before each scan.
  Text2Searchdata();
  ProgramState& s = shared();
  int kind = CursorKind::A;
  for (int i = 0; i < 3; ++i) {
    // With no option set, the search starts from cursor A.
    if (optVbar(i).Value()) kind = i;
  }
  const int w = s.CurWin;
  form1* window = s.TimingWin(w);
  // Without a timing window there is nothing to scan, but the pattern has been normalised by then.
  if (!window) return;
  const int r = s.WinRec(w);
  std::array<std::int32_t, PositionsTable> positions{};
  positions[std::size_t(kind)] = s.CursorPos(w, kind);
  out7090::SearchVdata(s.CapBuf.plane(0, r), s.CapBuf.plane(2, r), s.CapBuf.plane(2, r), s.CapBuf.plane(3, r),
                       s.SearchData.data(), std::int8_t(kind), std::uint8_t(index), s.Adjaddr.ptr(0, r),
                       positions.data(), s.RecLen, s.MemCodeArr.data(), s.LAPorts.data());
  s.CursorPos(w, kind) = positions[ResultElement];

  // The bars' own handlers store and draw; the windows are redrawn once.
  const RedrawBatch batch;
  window->Label6->setCaption(forms::NumText(s.CursorPos(w, CursorKind::A)));
  window->HScroll3->setValue(s.CursorPos(w, CursorKind::A));
  window->Label7->setCaption(forms::NumText(s.CursorPos(w, CursorKind::B)));
  window->HScroll5->setValue(s.CursorPos(w, CursorKind::B));
  window->Label8->setCaption(forms::NumText(s.CursorPos(w, CursorKind::T)));
  window->HScroll6->setValue(s.CursorPos(w, CursorKind::T));
  s.ViewObject(w) = std::uint8_t(kind);
  ApplyZoom();
  // The state listing starts at the cursor.
  window->ScrollBar1->setValue(s.CursorPos(w, kind));
}

// ---- Pattern sources -------------------------------------------------------------------

void frmSearch::cmdTrans_Click() {
  const ProgramState& s = shared();
  // If no source is selected the boxes stay empty, and Text2Searchdata at the end makes them all
  // don't care.
  TextSearch(0).setText(QString());
  TextSearch(1).setText(QString());
  int source = -1;
  for (int i = 0; i < Sources; ++i) {
    if (OptData(i).Value()) source = i;
  }
  if (source >= 0 && source < Presets) {
    TextSearch(0).setText(OptData(source).Caption());
    TextSearch(1).setText(AllDontCare);
  } else if (source >= Presets) {
    // Display rows 37 down to 6 for board 1, 69 down to 38 for board 2.
    const Table<std::uint8_t, 69>& levels = levelCopy(s, source);
    QString board1, board2;
    // Counting down puts the highest channel first, as the boxes expect: row 37 becomes D31 and
    // row 6 D0, while rows 69 to 38 become D63 to D32.
    for (int n = 37; n >= 6; --n) {
      board1 += QString::number(levels(n));
      board2 += QString::number(levels(n + 32));
    }
    TextSearch(0).setText(board1);
    TextSearch(1).setText(board2);
  }
  Text2Searchdata();
}

void frmSearch::Check2_Click() {
  const ProgramState& s = shared();
  const bool ticked = Check2->Value() == 1;
  Frame3->setVisible(ticked);
  // Unticking only hides the frame; the stored fields stay and are shown again at the next tick.
  if (!ticked) return;
  for (int k = 0; k < Fields; ++k) {
    // The list is refilled on each tick, before the stored group is selected in it, so that it
    // shows the current group names.
    ListGroupNames(Combo4(k));
    ShowEntry(Combo4(k), s.SearchGroup(k));
    Text1(k).setText(s.SearchGroupText(k));
  }
  // A stored radix that has no button leaves the options as they are.
  if (forms::OptionButton* radix = Option1.find(s.SearchRadix(0))) radix->setValue(true);
}

void frmSearch::Combo4_Click(int index) {
  const int group = Combo4(index).ListIndex();
  // The list position is stored as the group number, so the list has to keep the order of the
  // groups.
  if (group >= 0) shared().SearchGroup(index) = std::uint8_t(group);
}

void frmSearch::Text1_Change(int index) { shared().SearchGroupText(index) = Text1(index).Text(); }

// 0 is Hex and 1 is Decimal, the value Group2Searchdata tests for.
void frmSearch::Option1_Click(int index) { shared().SearchRadix(0) = std::uint8_t(index); }

void frmSearch::Command2_Click() {
  ProgramState& s = shared();
  // This rewrites both words completely, so whatever was typed into the boxes is replaced, not
  // merged with the group values.
  Group2Searchdata();
  TextSearch(0).setText(s.SearchWord(0));
  TextSearch(1).setText(s.SearchWord(1));
}

void frmSearch::Command4_Click() { forms::Instance<Qvd83>::get().munsTATE_Click(); }

void frmSearch::Group2Searchdata() {
  ProgramState& s = shared();
  s.SearchWord(0) = s.SearchWord(1) = AllDontCare;
  const bool decimal = s.SearchRadix(0) == 1;
  for (int k = 0; k < Fields; ++k) {
    const int g = s.SearchGroup(k);
    if (g >= GroupCount) continue;
    const std::optional<std::uint32_t> value = fieldValue(s.SearchGroupText(k), decimal);
    // A field whose text does not apply leaves its channels at don't care, or at what an earlier
    // field put there.
    if (!value) continue;
    // The cap keeps the shift below within the value's 32 bits. Value bits above the group's top
    // bit are dropped: 1F in a group with top bit 3 searches for F.
    const int msb = std::min(s.StateMsb(g), WordLength - 1);
    for (int b = 0; b <= msb; ++b) {
      const int ch = s.StateCh(b, g);
      // Channel 37 lands in word 37 / 32 = 1, at character 31 - 5 = 26 counted from 0.
      if (ch < 0 || ch >= Channels) continue;
      // Character 1 of a board's word is its channel 31.
      s.SearchWord(ch / WordLength)[WordLength - 1 - ch % WordLength] =
          (*value >> b & 1u) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    }
  }
}
