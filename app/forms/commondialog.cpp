/*
 * Hands one kept request to the dialog service and stores an accepted answer back in it, so the
 * next file request carries the last accepted name and filter.
 */
#include "forms/commondialog.h"

namespace forms {

CommonDialog::CommonDialog(Container& parent, Key key) : Component(parent.form(), std::move(key)) {}

bool CommonDialog::takeFile(const std::optional<FileChoice>& choice) {
  // An empty name counts as cancelled too; filterIndex then keeps its earlier value.
  if (!choice || choice->fileName.isEmpty()) {
    request_.fileName.clear();
    return false;
  }
  request_.fileName = choice->fileName;
  request_.filterIndex = choice->filterIndex;
  return true;
}

bool CommonDialog::ShowOpen() { return takeFile(dialogs().openFile(request_)); }

bool CommonDialog::ShowSave() { return takeFile(dialogs().saveFile(request_)); }

bool CommonDialog::ShowColor() {
  const auto chosen = dialogs().chooseColor(color_, request_.title);
  if (!chosen) return false;
  color_ = *chosen;
  return true;
}

bool CommonDialog::ShowPrinter() { return dialogs().choosePrinter(printer(), request_.title); }

}  // namespace forms
