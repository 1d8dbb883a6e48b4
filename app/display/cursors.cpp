// The cursors A, B and T in the trace area, and the markers over the screen
// scroll bar.

#include "display/display.h"

void DrawCursorA(int) {}

void DrawCursorB(int) {}

void DrawCursorT(int) {}

void DrawScreenMarker(int) {}
