#pragma once
// The Excel export dialog "Data Output Option": a range of samples of the
// record that the current timing window shows, into a new workbook with one
// sheet row per sample:
//
//   row 1   -           "L1"       -             -        "L2"  ...
//   row 2   "Buffer( )" "Decimal"  "HexDecimal"  "Ascii"  ...
//   row 3   From        byte       byte          byte     ...
//
// Up to four byte lanes, "D7-D0", "D15-D8", "D23-D16" and "D31-D24" (sample
// planes 0 to 3 of the record), each in the ticked formats in the order
// Decimal (a number), HexDecimal (upper-case text without leading zeros) and
// Ascii (the one character whose code is the byte, read as Latin-1). Each
// ticked lane's columns follow those of the ticked lanes before it from
// column B on; a ticked lane without a format adds no column, so the next
// lane's header replaces its own. Sample p of lanes 0 and 1 is capture-memory
// sample Adjaddr(0) + p + 1 of the record, of lanes 2 and 3 Adjaddr(0) + p + 3.
//
// "OK" exports: From and To are the whole numbers in the two boxes; at most
// 65534 rows (To = From + 65533), To at most RecLen - 1, written back into
// the "to" box; then the workbook file is chosen in a save dialog. The lanes
// are written one pass each, one row at a time; after each row the export
// ends when "Abort" was pressed, else it lets the window system process
// pending messages once (so the dialog stays usable; the boxes are read as
// the export goes on). Whatever ends it, the last row, "Abort", or a sample
// that lies outside the record, the workbook is written with the rows done;
// a failure to write it and a sample outside the record are reported. The
// workbook is then opened with the desktop's spreadsheet program, when one is
// installed. Closing the dialog discards its state.

#include "forms/forms.h"

#include <array>
#include <cstdint>

class frmExcel : public forms::Form {
 public:
  static constexpr std::int32_t MaxRows = 65534;  // sheet rows 3 to 65536

  frmExcel();

  void cmdOk_Click();
  void cmdAbort_Click();

  forms::ControlArray<forms::CheckBox> ChkCh{"ChkCh"};   // lanes 0 to 3
  forms::ControlArray<forms::Frame> Frame1{"Frame1"};    // under each lane box
  forms::ControlArray<forms::CheckBox> ChkA1{"ChkA1"};   // formats of lane 0
  forms::ControlArray<forms::CheckBox> ChkA2{"ChkA2"};   // lane 1
  forms::ControlArray<forms::CheckBox> ChkLA{"ChkLA"};   // lane 2
  forms::ControlArray<forms::CheckBox> ChkLA1{"ChkLA1"}; // lane 3
  forms::Frame* Frame2 = nullptr;                        // "Buffer"
  forms::Label* Label1 = nullptr;                        // "From"
  forms::Label* Label2 = nullptr;                        // "to"
  forms::ControlArray<forms::TextBox> TxtAdds{"TxtAdds"};  // 0 first, 1 last sample number
  forms::CommandButton* cmdAbort = nullptr;
  forms::CommandButton* cmdOk = nullptr;
  forms::CommonDialog* CommonDialog1 = new forms::CommonDialog(*this, "CommonDialog1");

  // The format boxes of lane g (0 to 3).
  forms::ControlArray<forms::CheckBox>& Formats(int lane);
};
