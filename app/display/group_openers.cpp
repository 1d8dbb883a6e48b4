// Openers of Group Setup, the search dialog and the channel window. Not built
// yet; their menu items and buttons do nothing.
#include "shell/qvd83.h"

void Qvd83::munsTATE_Click() {}
void Qvd83::mnuSearch_Click() {}
void Qvd83::munsTATETIMING_Click() {}
