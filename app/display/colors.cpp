// Applying the colour table Scolor to the parameter and timing windows.

#include "display/display.h"

void ApplyColors() {}
