#pragma once
// The form runtime in one include: everything a window class of the program
// needs. See component.h for the rules that bind every control kind.

#include "forms/bars.h"
#include "forms/commondialog.h"
#include "forms/component.h"
#include "forms/controlarray.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/instance.h"
#include "forms/lineshape.h"
#include "forms/lists.h"
#include "forms/menu.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "forms/scrollbar.h"
#include "forms/text.h"
#include "forms/timer.h"
