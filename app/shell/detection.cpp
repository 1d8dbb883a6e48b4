// Board detection: the platform, the driver's board search, the board class,
// the model dialog's choices for a found board or demo mode, and the "Reset
// Hardware" box that tells the user what was found.

#include "forms/dialogs.h"
#include "shell/binding.h"
#include "shell/mdi_sdi.h"
#include "shell/shell.h"

namespace {

// The port base handed to identification.
constexpr std::uint16_t SearchPort = 0x3BC;

struct PlatformLines {
  const char* line1;
  const char* line2;
};

PlatformLines platformLines(std::int32_t platformId) {
  switch (platformId) {
    case 0: return {"Unidentified", ""};
    case 1: return {"Windows 95/98/Me. ", "Interface: Usb1.1/Usb2.0 support"};
    case 2: return {"Windows 2000/XP. ", "Interface: Usb2.0 support"};
    default: return {"", ""};
  }
}

// The board class of the driver's result, whether the board is on USB or on
// a printer port.
std::uint8_t boardClassOf(std::uint8_t result) {
  switch (result) {
    case 1: return BoardClass::Older;
    case 2: return BoardClass::Mhz500;
    case 3: return BoardClass::Ghz1;
    case 4: return BoardClass::Mhz250;
    default: return BoardClass::None;
  }
}

QString portText(std::uint8_t portFound) {
  switch (portFound) {
    case 0: return QStringLiteral("Any Port be connected\r\n\nPress 'Cancel button' for Demo mode");
    case 1: return QStringLiteral("Epp Port be connected");
    case 2: return QStringLiteral("Bpp Port be connected");
    case 3: return QStringLiteral("1.1 Port be connected");
    case 4: return QStringLiteral("2.0 Port be connected");
    default: return {};
  }
}

// With a board the dialog offers only the hosting and the records; in demo
// mode also the model, its trigger levels and the board count.
void prepareModelDialog(bool demo) {
  MDI_SDI& dialog = forms::Instance<MDI_SDI>::get();
  for (int i = 0; i < 3; ++i) {
    dialog.Option1(i).setValue(false);
    dialog.Option1(i).setVisible(demo);
    dialog.Option2(i).setVisible(demo);
  }
  dialog.Frame1->setVisible(demo);
  dialog.Frame3->setVisible(demo);
}

}  // namespace

void DetectBoard() {
  ProgramState& s = shared();
  const PlatformLines lines = platformLines(QueryOsVersion().platformId);
  for (;;) {
    GetWinVersion();
    s.NewDriver = 1;
    const std::uint8_t result =
        la7090dll::FindBoard1(SearchPort, s.DevPara.data(), s.LAPorts.data(), 0, s.FindPara.data(), 0, s.OSType);
    const std::uint8_t found = boardClassOf(result);
    if (found != BoardClass::None) {
      s.MemCode = found;
      s.BoardFound = 1;
      s.MemCodeArr(0) = s.MemCode;
    }
    s.DelayLatency = 28;
    const std::uint8_t port = s.LAPorts(LAPortsIndex::PortFound);
    if (port == 3 || port == 4) s.LAPorts(LAPortsIndex::UsbBoard) = 4;
    s.Updating = 33;
    prepareModelDialog(s.MemCode == BoardClass::None);
    s.MaxCh = hasTwoBoards(s) ? 63 : 31;

    const QString message = QString::fromLatin1(lines.line1) + "\r\n" + QString::fromLatin1(lines.line2) + "\r\n\n" +
                            (found != BoardClass::None ? "Usb" : "No ") + portText(port);
    if (s.MemCodeArr(0) != BoardClass::None) {
      forms::MsgBox(message, forms::vbOKOnly, "Reset Hardware");
      return;
    }
    if (forms::MsgBox(message, forms::vbRetryCancel | forms::vbDefaultButton1, "Reset Hardware") != forms::vbRetry)
      return;
  }
}

OsVersionInfo QueryOsVersion() { return {2}; }

void GetWinVersion() { PlatformName(QueryOsVersion()); }

QString PlatformName(const OsVersionInfo& version) {
  ProgramState& s = shared();
  switch (version.platformId) {
    case 1: s.OSType = 1; return QStringLiteral("Windows 95/98/Me");
    case 2: s.OSType = 2; return QStringLiteral("Windows NT");
    default: s.OSType = 0; return QStringLiteral("Win32s");
  }
}
