// Zoom: the zoom step and zoom object of a timing window.

#include "display/display.h"

void ApplyZoom() {}

void SetMagnifyScale() {}
