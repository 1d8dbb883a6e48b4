#pragma once
// ComboBox and ListBox: lists of text entries with 32-bit item data.
//
// Rules of both kinds:
// - ListIndex is the selected entry, -1 when nothing is selected; a new or
//   refilled list selects nothing by itself. Setting -1 clears the
//   selection; setting an index outside -1..ListCount-1 raises RuntimeError
//   380.
// - Click: when the selection changes, by the user or by code (ListIndex or
//   a pick-only list's Text); setting the index it already has raises
//   nothing.
// - Refilling never raises an event: AddItem, RemoveItem, Clear and List(i)
//   writes. The selected entry stays selected while entries are added or
//   removed around it (its index moves); removing it, or Clear, leaves -1.
// - List(i) reads "" outside the list; writing List(i) replaces entry i
//   (keeping its item data), at i == ListCount it appends, elsewhere raises
//   381. ItemData(i) outside the list raises 381; AddItem at an index outside
//   0..ListCount raises 5, RemoveItem outside the list raises 5.
// - ComboBox style 0 (DropDownCombo) has an edit box: Change when its text
//   changes by the user typing or by a Text set from code (not by picking an
//   entry, which gives Click); an edited text that is not the selected
//   entry's own text leaves ListIndex at -1 without an event. Style 2
//   (DropDownList) and ListBox are pick-only: they accept no typed text,
//   Text is the selected entry's text ("" for none), and setting Text selects
//   the entry with exactly that text, or raises 383 when there is none.

#include "forms/component.h"

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QListWidget;

namespace forms {

/// What ComboBox and ListBox share.
class ListControl : public Control {
 public:
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(data_.size()); }
  QString List(int index) const;
  void setList(int index, const QString& text);
  std::int32_t ItemData(int index) const;
  void setItemData(int index, std::int32_t value);
  /// Index of the entry added last, -1 before any.
  int NewIndex() const { return newIndex_; }

  int ListIndex() const { return index_; }
  void setListIndex(int index);

  virtual QString Text() const;
  virtual void setText(const QString& text);

  std::function<void()> Click;

  struct Indexed {
    std::function<void(int index)> Click;
    std::function<void(int index)> Change;
  };

 protected:
  ListControl(Container& parent, Key key);

  // The widget's own list, kept equal to ours.
  virtual void rawInsert(int index, const QString& text) = 0;
  virtual void rawRemove(int index) = 0;
  virtual void rawClear() = 0;
  virtual QString rawText(int index) const = 0;
  virtual void rawSetText(int index, const QString& text) = 0;
  /// -1 clears the selection; `keepText` keeps a combo's edit text then.
  virtual void rawSelect(int index, bool keepText) = 0;

  /// The user picked entry `index` in the widget.
  void userSelected(int index);
  /// Selects without an event (after refills and edits).
  void syncSelection();

  int quiet_ = 0;
  int index_ = -1;

 private:
  std::vector<std::int32_t> data_;
  int newIndex_ = -1;
};

/// Its height follows its font, as a designed one does: one line of text and
/// its frame (21 pixels at the design's 8-point face); a move or resize
/// keeps it.
class ComboBox : public ListControl {
 public:
  enum Style { DropDownCombo = 0, DropDownList = 2 };

  /// The style is chosen at construction, as at design time.
  ComboBox(Container& parent, Key key, Style style = DropDownCombo);

  Style ComboStyle() const { return style_; }
  QString Text() const override;
  void setText(const QString& text) override;

  /// Style 0 only: the edit text changed (user typing or code).
  std::function<void()> Change;

  static void bindIndexed(ComboBox& member, const Indexed& shared, int index) {
    member.Click = detail::indexed(shared.Click, index);
    member.Change = detail::indexed(shared.Change, index);
  }

 protected:
  void rawInsert(int index, const QString& text) override;
  void rawRemove(int index) override;
  void rawClear() override;
  QString rawText(int index) const override;
  void rawSetText(int index, const QString& text) override;
  void rawSelect(int index, bool keepText) override;
  int fixedHeight() const override;

 private:
  void userEdited(const QString& text);
  QComboBox* combo_;
  Style style_;
};

class ListBox : public ListControl {
 public:
  ListBox(Container& parent, Key key);

  static void bindIndexed(ListBox& member, const Indexed& shared, int index) {
    member.Click = detail::indexed(shared.Click, index);
  }

 protected:
  void rawInsert(int index, const QString& text) override;
  void rawRemove(int index) override;
  void rawClear() override;
  QString rawText(int index) const override;
  void rawSetText(int index, const QString& text) override;
  void rawSelect(int index, bool keepText) override;

 private:
  QListWidget* list_;
};

}  // namespace forms
