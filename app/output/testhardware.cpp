/*
 * Runs a service window whose choices live outside it, in one static record that survives
 * unloading. The event handlers copy the controls into that record, a test choice only while the
 * stored text matches the access code, and ShowHardwareTest plays the record back into the
 * controls before showing the window.
 */
#include "output/testhardware.h"

#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <QSettings>

#include <array>

namespace {

constexpr char DefaultAccessCode[] = "61587046";
constexpr int NoTest = 6;  // "NO"

}  // namespace

QString ServiceAccessCode() {
  const QSettings settings(SettingFilePath(QStringLiteral("o7090.conf")), QSettings::IniFormat);
  return settings.value(QStringLiteral("Service/AccessCode"), QString::fromLatin1(DefaultAccessCode)).toString();
}

testhardware::Kept& testhardware::kept() {
  static Kept values;
  return values;
}

testhardware::testhardware() : Form("testhardware") {
  setCaption("Hardware debug for exclusive agent only");
  Label1->Move(240, 240, 1200, 300);
  Text1->Move(1500, 200, 1800, 330);
  Text1->setText("XXXX");
  // The box takes the service access code: what is typed never shows.
  Text1->setPasswordChar("*");
  // The position in this list is what counts: Combo1_Click stores it as testByte and takes 2 to 4
  // as RAM tests, and NoTest is 6, so a new entry must not shift these.
  static constexpr std::array<const char*, 7> Tests{"AD u167,164", "AD u163,165", "RAM u12", "RAM u49",
                                                    "RAM All",     "U52",         "NO"};
  for (const char* test : Tests) Combo1->AddItem(test);
  Combo1->Move(240, 720, 3060, 330);
  Combo2->AddItem("Amplify adjust");
  Combo2->AddItem("Amplify not adjust");
  Combo2->Move(240, 1200, 3060, 330);
  Command1->Move(3600, 200, 1000, 375);
  Label2->Move(240, 1700, 4400, 300);
  Label3->Move(240, 2100, 4400, 300);
  Move(0, 0, 5000, 2900);

  // Connected after the placeholder is set, so "XXXX" is not stored as typed text.
  Text1->Change = [this] { Text1_Change(); };
  Combo1->Click = [this] { Combo1_Click(); };
  Combo2->Click = [this] { Combo2_Click(); };
}

void testhardware::Text1_Change() {
  Kept& k = kept();
  k.text = Text1->Text();
  // This changes the entry shown, not the kept test: Combo1_Click returns early while the text
  // does not match.
  if (k.text != ServiceAccessCode()) Combo1->setListIndex(NoTest);
}

void testhardware::Combo1_Click() {
  Kept& k = kept();
  if (k.text != ServiceAccessCode()) return;
  k.test = Combo1->ListIndex();
  if (k.test >= 2 && k.test <= 4) shared().ParamChanged = 1;  // the RAM tests
  k.testByte = static_cast<std::uint8_t>(k.test);
}

void testhardware::Combo2_Click() {
  Kept& k = kept();
  k.amplify = Combo2->ListIndex();
  k.amplifyByte = k.amplify == 1 ? 0 : 1;
}

void Qvd83::ShowHardwareTest() {
  testhardware& window = forms::Instance<testhardware>::get();
  // Selecting the first entries stores them; what was kept is shown again.
  const testhardware::Kept before = testhardware::kept();
  // The values come from a copy, since the handlers fired by these calls overwrite the record
  // itself.
  window.Combo1->setListIndex(0);
  window.Combo2->setListIndex(0);
  window.Combo1->setListIndex(before.test);
  window.Combo2->setListIndex(before.amplify);
  window.Text1->setText(before.text);
  window.Show();
}
