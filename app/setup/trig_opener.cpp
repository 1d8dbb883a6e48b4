// "Tr&igger": opens the trigger window. Not built yet; the menu item does nothing.
#include "shell/qvd83.h"

void Qvd83::mnutrigger_Click() {}
