// The channel levels beside the rows at the cursors.

#include "display/display.h"

void ShowVbarData() {}
