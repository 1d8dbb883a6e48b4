/*
 * Supplies what drawing a timing window needs: the rows to show, zoom factors, positions held
 * within the record, state listing texts and one shared surface per redraw. Most functions only
 * read the shared state and the window's controls. selectZoomStep may change the zoom list's
 * selection, and ViewSurface keeps track of the open surface between calls.
 */
#include "display/timing_view.h"

#include "display/form1.h"
#include "forms/text.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>

namespace display {

// ---- Rows ----------------------------------------------------------------------

std::vector<ShownRow> shownRows(const ProgramState& s, const form1& window, int view) {
  std::vector<ShownRow> rows;
  const int first = window.VScroll1->Value();
  // The last row is inclusive: a start of 10 and a span of 20 cover rows 10 to 30.
  const int last = std::min(first + window.VScroll2->Value(), s.MaxCh + 6);
  for (int r = std::max(first, 0); r <= last && int(rows.size()) < form1::Rows; ++r) {
    const ShownRow row{r, s.ChOrder(r, view)};
    // The channel limit is tested first, so ChEnable is not indexed beyond 63; groups need no
    // enabling.
    const bool enabled = row.isGroup() || (row.channel() <= 63 && s.ChEnable(row.channel()) == 1);
    // A ChDisplay of 0 means shown; skipped rows use up none of the window's row slots.
    if (enabled && s.ChDisplay(view, r) == 0) rows.push_back(row);
  }
  return rows;
}

// ---- Zoom ----------------------------------------------------------------------

int zoomIndex(const form1& window) { return std::max(window.Combo2->ListIndex(), 0); }

// Item data holds thousandths: 1500 gives 1.5.
double stepFactor(const form1& window, int index) { return window.Combo2->ItemData(index) / 1000.0; }

// Unlike zoomIndex, this makes the first entry the actual selection when none is set.
double selectZoomStep(form1& window) {
  if (window.Combo2->ListIndex() < 0) window.Combo2->setListIndex(0);
  return stepFactor(window, window.Combo2->ListIndex());
}

double samplesPerPixel(int index) {
  static constexpr std::array<double, 13> perPixel{1.0 / 50, 1.0 / 20, 1.0 / 10, 1.0 / 5, 1.0 / 2, 1,  2,
                                                   5,        10,       20,       50,      100,     200};
  // Callers have to expect 0 for an index outside the table before dividing by the result.
  return index >= 0 && index < int(perPixel.size()) ? perPixel[std::size_t(index)] : 0;
}

// ---- Positions -----------------------------------------------------------------

std::int32_t recordPosition(const ProgramState& s, std::int32_t position) {
  std::int64_t last = std::int64_t(s.RecLen) - 1;
  if (s.RecLen <= 0) {
    // A channel of mode 1 runs through two planes, one of mode 2 through four.
    const int planes = std::array{1, 2, 4}[std::min<std::size_t>(s.LAPorts(LAPortsIndex::chmode), 2)];
    last = std::int64_t(s.CapBuf.samplesPerPlane()) * planes - 1;
  }
  // The inner maximum keeps the upper bound from falling below 0 when nothing is captured; the
  // position is then 0.
  return std::int32_t(std::clamp<std::int64_t>(position, 0, std::max<std::int64_t>(last, 0)));
}

double recordScale(const ProgramState& s, const form1& window) {
  return s.RecLen != 0 ? double(s.RecLen) : window.HScroll1->Width();
}

// ---- State listing -------------------------------------------------------------

QByteArray stateValueText(const ProgramState& s, int group, int line) {
  const int msb = s.StateMsb(group);
  // The bytes a group of msb + 1 bits uses, the highest first.
  const int bytes = msb > 23 ? 4 : msb > 15 ? 3 : msb > 7 ? 2 : 1;
  const auto byte = [&](int b) { return s.StateVal(b, group, line); };
  QByteArray text;
  switch (s.StateBase(group)) {
    case 0:  // HEX
      // Each byte gives two digits, so a 9-bit group (top bit 8) shows four.
      for (int b = bytes - 1; b >= 0; --b) text += QByteArray::number(byte(b), 16).toUpper().rightJustified(2, '0');
      break;
    case 1: {  // DEC
      std::uint32_t value = 0;
      // Bytes 12 and 34 hex join to 1234 hex, shown as 4660.
      for (int b = bytes - 1; b >= 0; --b) value = value << 8 | byte(b);
      text = forms::Str(value).toLatin1();
      break;
    }
    case 2:  // ASC: control codes below 20 show nothing
      for (int b = bytes - 1; b >= 0; --b)
        if (byte(b) >= 20) text += char(byte(b));
      break;
    case 3:  // BIN, most significant bit first
      for (int l = std::min(msb, 31); l >= 0; --l) text += char(s.StateBits(l, group, line));
      break;
    case 4:
    case 5:
    case 6:
    case 7: {  // USER0-USER3
      const int code = s.StateSym(group, line);
      // Bases 4 to 7 select mnemonic tables 0 to 3; a code outside 0 to 255 leaves the text empty.
      if (code >= 0 && code <= 255) text = s.UserMnemonic(code, s.StateBase(group) - 4).toLatin1();
      break;
    }
    default:
      break;
  }
  return text;
}

// ---- Drawing -------------------------------------------------------------------

namespace {

struct OpenSurface {
  forms::PictureBox* picture;
  Surface* surface;
};
// Points into the registering ViewSurface, which therefore has to outlive those that borrow from
// it.
std::optional<OpenSurface> open;

}  // namespace

ViewSurface::ViewSurface(forms::PictureBox& picture) {
  // A nested view on the same picture borrows the open surface, so that two surfaces never draw on
  // one image through this path.
  if (open && open->picture == &picture) {
    surface_ = open->surface;
    return;
  }
  surface_ = &own_.emplace(picture);
  // A view on a second picture gets its own surface but leaves the first registration in place.
  if (!open) {
    open = OpenSurface{&picture, surface_};
    registered_ = true;
  }
}

ViewSurface::~ViewSurface() {
  // Borrowers leave the entry alone, since the outer view is still drawing.
  if (registered_) open.reset();
}

}  // namespace display
