// The threshold and trigger-mode texts of the parameter window and the toolbar.

#include "setup/setup.h"

void ShowThresholdSliders() {}

void ShowThresholdVolts(int) {}

void ShowTriggerMode() {}
