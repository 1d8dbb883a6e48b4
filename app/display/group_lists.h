#pragma once
// What the windows that edit and use the bus groups share: the lists that
// offer the 30 group names, a list showing a stored index, and a pattern
// text brought to its full width.

#include <QString>

namespace forms {
class ListControl;
}

// Groups of GroupTable.
inline constexpr int GroupCount = 30;

// Entries 0 to 29 of `list` become StateName(0) to StateName(29): written
// over where the list has them (its selection stays), appended where not.
void ListGroupNames(forms::ListControl& list);

// Shows entry `index` of `list`, or no entry when the list has none of that
// index (a stored value out of the list's range): its Click runs when the
// selection changes, and a handler that sees -1 stores nothing.
void ShowEntry(forms::ListControl& list, int index);

// `text` cut or filled up at its end with `fill` to `width` characters.
QString ToWidth(const QString& text, int width, QChar fill);
