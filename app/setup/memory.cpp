// The memory depth of one acquisition.

#include "setup/setup.h"

void ApplyMemoryDepth() {}
