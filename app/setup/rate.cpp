// The sample rate: rate lists, rate codes and the sample period.

#include "setup/setup.h"

void ApplySampleRate() {}
