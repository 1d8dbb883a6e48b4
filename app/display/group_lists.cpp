/*
 * Small helpers that fill a list with the group names, select an entry only when it exists, and
 * bring text to a fixed width.
 */
#include "display/group_lists.h"

#include "forms/lists.h"
#include "state/program_state.h"

void ListGroupNames(forms::ListControl& list) {
  const ProgramState& s = shared();
  for (int g = 0; g < GroupCount; ++g) list.setList(g, s.StateName(g));
}

void ShowEntry(forms::ListControl& list, int index) {
  list.setListIndex(index >= 0 && index < list.ListCount() ? index : -1);
}

QString ToWidth(const QString& text, int width, QChar fill) {
  return text.left(width).leftJustified(width, fill);
}
