// The toolbar's acquisition buttons: "go" runs the acquisition loop, "stop"
// ends it, "Autoset" presets the acquisition, "Forcetrig" forces a trigger.

#include "shell/qvd83.h"

void Qvd83::Toolbar1_ButtonClick(forms::ToolbarButton&) {
  if (startupRunning_) return;  // the windows and records are being rebuilt
}
