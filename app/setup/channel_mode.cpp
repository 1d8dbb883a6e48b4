// The channel-mode change of the parameter window.

#include "setup/form2.h"

void Form2::Combo7_Change() {}
