/*
 * Keeps the selection and a number for each item in ListControl, while the Qt widget holds the
 * texts and is reached through the raw functions of ComboBox and ListBox. index_ is the selection
 * the program sees, and the widget's current row is set from it after an insertion, a removal or a
 * selection by code. While quiet_ is above zero, signals the widget sends in response are ignored,
 * so Click comes only from setListIndex() or the user's choice. ComboBox adds an edit box whose
 * text may match no entry.
 */
#include "forms/lists.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace forms {

// ---- ListControl ------------------------------------------------------------

ListControl::ListControl(Container& parent, Key key) : Control(parent, std::move(key)) {}

void ListControl::AddItem(const QString& text, int index) {
  if (index == -1) index = ListCount();
  if (index < 0 || index > ListCount()) throw RuntimeError(ErrInvalidCall);
  ++quiet_;
  rawInsert(index, text);
  data_.insert(data_.begin() + index, 0);
  // An insertion at or before the selected item moves it down: with item 2 selected, inserting at
  // 1 makes index_ 3. With nothing selected, -1 stays -1.
  if (index_ >= index) ++index_;
  newIndex_ = index;
  // Qt may choose a current row of its own, such as the first item put into an empty combo; this
  // restores index_ without a Click.
  rawSelect(index_, true);
  --quiet_;
}

void ListControl::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) throw RuntimeError(ErrInvalidCall);
  ++quiet_;
  rawRemove(index);
  data_.erase(data_.begin() + index);
  // Removing the selected item leaves nothing selected and raises no Click; removing item 1 while
  // 3 is selected makes index_ 2.
  if (index_ == index) index_ = -1;
  else if (index_ > index) --index_;
  rawSelect(index_, true);
  --quiet_;
}

void ListControl::Clear() {
  ++quiet_;
  rawClear();
  data_.clear();
  index_ = -1;
  newIndex_ = -1;
  --quiet_;
}

QString ListControl::List(int index) const {
  return index >= 0 && index < ListCount() ? rawText(index) : QString();
}

void ListControl::setList(int index, const QString& text) {
  // An index one past the end appends: with 3 items, index 3 adds a fourth.
  if (index == ListCount()) {
    AddItem(text);
    return;
  }
  if (index < 0 || index > ListCount()) throw RuntimeError(ErrInvalidIndex);
  if (text == rawText(index)) return;
  ++quiet_;
  rawSetText(index, text);
  --quiet_;
}

std::int32_t ListControl::ItemData(int index) const {
  if (index < 0 || index >= ListCount()) throw RuntimeError(ErrInvalidIndex);
  return data_[index];
}

void ListControl::setItemData(int index, std::int32_t value) {
  if (index < 0 || index >= ListCount()) throw RuntimeError(ErrInvalidIndex);
  data_[index] = value;
}

void ListControl::setListIndex(int index) {
  if (index < -1 || index >= ListCount()) throw RuntimeError(ErrInvalidValue);
  if (index == index_) return;
  // Stored before Click is raised, so the handler reads the new selection; syncSelection() keeps
  // the widget's own signal from raising a second Click.
  index_ = index;
  syncSelection();
  raise(Click);
}

void ListControl::syncSelection() {
  ++quiet_;
  rawSelect(index_, false);
  --quiet_;
}

void ListControl::userSelected(int index) {
  // A pick in a combo can arrive twice, through currentIndexChanged and activated; the second call
  // finds index_ already equal and raises nothing.
  if (quiet_ || index == index_ || index < -1 || index >= ListCount()) return;
  index_ = index;
  raise(Click);
}

QString ListControl::Text() const { return List(index_); }

void ListControl::setText(const QString& text) {
  for (int i = 0; i < ListCount(); ++i) {
    // The comparison is exact, case included, and among equal texts the first is selected.
    if (rawText(i) == text) {
      setListIndex(i);
      return;
    }
  }
  throw RuntimeError(ErrReadOnlyText);
}

// ---- ComboBox ---------------------------------------------------------------

namespace {

// Keeps an editable combo's edit text (and cursor) across a change of its
// list: Qt writes an entry's text into the edit box when it selects one.
class EditTextKeeper {
 public:
  explicit EditTextKeeper(QComboBox* combo, bool active = true)
      : edit_(active && combo->isEditable() ? combo->lineEdit() : nullptr) {
    if (!edit_) return;
    text_ = edit_->text();
    cursor_ = edit_->cursorPosition();
  }
  ~EditTextKeeper() {
    if (!edit_ || edit_->text() == text_) return;
    // Setting the text moves the cursor to the end, so the cursor is restored afterwards.
    // setText() does not emit textEdited, so no Change is raised.
    edit_->setText(text_);
    edit_->setCursorPosition(cursor_);
  }
  EditTextKeeper(const EditTextKeeper&) = delete;
  EditTextKeeper& operator=(const EditTextKeeper&) = delete;

 private:
  QLineEdit* edit_;
  QString text_;
  int cursor_ = 0;
};

}  // namespace

ComboBox::ComboBox(Container& parent, Key key, Style style) : ListControl(parent, std::move(key)), style_(style) {
  if (style != DropDownCombo && style != DropDownList) throw RuntimeError(ErrInvalidValue);
  combo_ = new QComboBox(parent.host());
  if (style == DropDownCombo) {
    combo_->setEditable(true);
    // Enter must not add the typed text to the widget's list, or data_ would fall out of step with
    // the rows.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_,
                     [this](const QString& text) { userEdited(text); });
  }
  QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int i) { userSelected(i); });
  // Needed after typing has set index_ to -1 while Qt's current row stayed: picking that same row
  // again sends no currentIndexChanged.
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int i) { userSelected(i); });
  attach(combo_);
  Move(Left());  // the height of its font
}

int ComboBox::fixedHeight() const {
  // A line of the font and the list's frame: 13 + 8 pixels at 8 points.
  return static_cast<int>(std::ceil(QFontMetricsF(combo_->font()).height())) + 8;
}

QString ComboBox::Text() const { return style_ == DropDownCombo ? combo_->currentText() : ListControl::Text(); }

void ComboBox::setText(const QString& text) {
  if (style_ != DropDownCombo) {
    ListControl::setText(text);
    return;
  }
  if (text == combo_->currentText()) return;
  ++quiet_;
  combo_->setEditText(text);
  --quiet_;
  // With "Red" selected, setting "Blue" makes index_ -1 even if "Blue" is another entry; Change is
  // raised, Click is not.
  if (index_ >= 0 && text != List(index_)) index_ = -1;
  raise(Change);
}

void ComboBox::userEdited(const QString& text) {
  if (quiet_) return;
  if (index_ >= 0 && text != List(index_)) index_ = -1;
  raise(Change);
}

void ComboBox::rawInsert(int index, const QString& text) {
  EditTextKeeper keep(combo_);
  combo_->insertItem(index, text);
}

void ComboBox::rawRemove(int index) {
  EditTextKeeper keep(combo_);
  combo_->removeItem(index);
}

void ComboBox::rawClear() {
  combo_->clear();
  // Typed text that matched no entry must not outlive the list.
  if (combo_->isEditable()) combo_->clearEditText();
}

QString ComboBox::rawText(int index) const { return combo_->itemText(index); }

void ComboBox::rawSetText(int index, const QString& text) {
  // Renaming the selected entry lets its new text reach the edit box; renaming another row leaves
  // the edit text as it was.
  EditTextKeeper keep(combo_, index != index_);
  combo_->setItemText(index, text);
}

void ComboBox::rawSelect(int index, bool keepText) {
  // keepText is true when the list itself changed, so typed text survives; a selection of -1 by
  // code passes false and empties the edit box below.
  EditTextKeeper keep(combo_, index < 0 && keepText);
  if (combo_->currentIndex() != index) combo_->setCurrentIndex(index);
  if (index < 0 && !keepText && combo_->isEditable()) combo_->clearEditText();
}

// ---- ListBox ----------------------------------------------------------------

ListBox::ListBox(Container& parent, Key key) : ListControl(parent, std::move(key)) {
  list_ = new QListWidget(parent.host());
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) { userSelected(row); });
  attach(list_);
}

void ListBox::rawInsert(int index, const QString& text) { list_->insertItem(index, text); }
// takeItem() gives up ownership of the item, so it is deleted here.
void ListBox::rawRemove(int index) { delete list_->takeItem(index); }
void ListBox::rawClear() { list_->clear(); }
QString ListBox::rawText(int index) const { return list_->item(index)->text(); }
void ListBox::rawSetText(int index, const QString& text) { list_->item(index)->setText(text); }

void ListBox::rawSelect(int index, bool) {
  if (list_->currentRow() != index) list_->setCurrentRow(index);
  // Removes the highlight too, since the current row and the selection are separate states in Qt.
  if (index < 0) list_->clearSelection();
}

}  // namespace forms
