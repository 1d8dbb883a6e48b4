#pragma once
// The simple control kinds: Label, TextBox, CheckBox, OptionButton,
// CommandButton and Frame. The rules every kind follows are in component.h;
// each class says when its events fire.

#include "forms/component.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QKeyEvent;
class QGroupBox;

namespace forms {

/// A text on the form.
/// Events: Click, DblClick, MouseDown/MouseMove/MouseUp (x, y in the form's
/// scale unit, relative to the label). Setting the caption to the text it
/// already has costs nothing: no relayout, no repaint.
class Label : public Control, public MouseEvents {
 public:
  Label(Container& parent, Key key, const QString& caption = {});

  QString Caption() const;
  void setCaption(const QString& caption);
  /// 0 left, 1 right, 2 centre (text at the top in each case).
  int Alignment() const { return alignment_; }
  void setAlignment(int alignment);
  /// True: the label takes the size of its text whenever caption or font change.
  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool autoSize);
  /// 0 transparent, 1 opaque (BackColor filled; the default).
  int BackStyle() const { return backStyle_; }
  void setBackStyle(int style);
  void setBackColor(ColorRef c) override;

  using Indexed = IndexedMouseEvents;
  static void bindIndexed(Label& member, const Indexed& shared, int index) { shared.bind(member, index); }

 private:
  friend class LabelWidget;
  void fit();
  QLabel* label_;
  int alignment_ = 0;
  bool autoSize_ = false;
  int backStyle_ = 1;
  bool ownBackColor_ = false;
};

/// An edit box, single-line or (chosen at construction, as at design time)
/// multi-line.
/// Events:
/// - Change: whenever the text changes, by the user or by code; setting the
///   text it already has raises nothing;
/// - KeyPress(keyAscii): for each character the user types (8 backspace, 13
///   enter, 27 escape included), before it reaches the text; the handler may
///   change keyAscii to another character or to 0, which cancels the key;
/// - GotFocus, LostFocus;
/// - Click: the left button pressed and released over the box, also a
///   locked one.
/// MaxLength limits what the user types or pastes; text set by code is never
/// cut. Locked makes the text read-only for the user (KeyPress still fires).
/// Tab moves the focus and is no KeyPress. After a text set by code the
/// cursor is at its end. Lines of a multi-line text are separated by "\n".
class TextBox : public Control {
 public:
  TextBox(Container& parent, Key key, bool multiLine = false);

  QString Text() const;
  void setText(const QString& text);
  /// 0: no limit.
  int MaxLength() const { return maxLength_; }
  void setMaxLength(int length);
  bool Locked() const { return locked_; }
  void setLocked(bool locked);
  /// Empty: the text shows as typed; otherwise a single-line box shows every
  /// character as the style's mask character (Text still reads what was typed).
  QString PasswordChar() const { return passwordChar_; }
  void setPasswordChar(const QString& mask);
  /// 0 no border (the text uses the whole box), 1 a single border (the default).
  int BorderStyle() const { return borderStyle_; }
  void setBorderStyle(int style);
  /// The width, in the form's scale unit, of a single-line box that shows
  /// `text` whole at the box's font: the text, its margins and the border.
  double WidthToShow(const QString& text) const;
  int SelStart() const;
  /// Puts the cursor at `start` and selects nothing.
  void setSelStart(int start);
  int SelLength() const;
  /// Selects `length` characters from SelStart.
  void setSelLength(int length);
  bool MultiLine() const { return plain_ != nullptr; }

  std::function<void()> Change;
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void()> GotFocus, LostFocus;
  std::function<void()> Click;

  struct Indexed {
    std::function<void(int index)> Change;
    std::function<void(int index, int& keyAscii)> KeyPress;
    std::function<void(int index)> GotFocus, LostFocus;
    std::function<void(int index)> Click;
  };
  static void bindIndexed(TextBox& member, const Indexed& shared, int index);

 private:
  friend struct TextBoxAccess;
  // What the widget does with a typed key: keep it, drop it, or type `key` instead.
  struct KeyVerdict {
    bool drop = false;
    int key = 0;
  };
  KeyVerdict filterKey(QKeyEvent* event);
  void edited();
  void focusChanged(bool in);
  void clicked();

  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  int maxLength_ = 0;
  bool locked_ = false;
  int borderStyle_ = 1;
  QString passwordChar_;
  int quiet_ = 0;
};

/// A check box. Value 0 unchecked, 1 checked, 2 grayed (set by code only; a
/// user click goes 0 -> 1 -> 0 and from 2 to 1).
/// Events: Click when Value changes, by the user or by code; setting the
/// value it already has raises nothing. A value outside 0..2 raises
/// RuntimeError 380.
class CheckBox : public Control {
 public:
  CheckBox(Container& parent, Key key, const QString& caption = {});

  int Value() const { return value_; }
  void setValue(int value);
  QString Caption() const;
  void setCaption(const QString& caption);

  std::function<void()> Click;

  struct Indexed {
    std::function<void(int index)> Click;
  };
  static void bindIndexed(CheckBox& member, const Indexed& shared, int index) {
    member.Click = detail::indexed(shared.Click, index);
  }

 private:
  friend class CheckWidget;
  void userClicked();
  int value_ = 0;
  int quiet_ = 0;
};

/// An option (radio) button. The option buttons of one container (form or
/// frame) form a group: setting one true clears the others.
/// Events: Click for the option that became true, by the user or by code;
/// setting true an option that is already true, clicking it, or setting an
/// option false raises nothing (the option cleared by another raises
/// nothing either). No option of a new group is selected.
class OptionButton : public Control {
 public:
  OptionButton(Container& parent, Key key, const QString& caption = {});

  bool Value() const { return value_; }
  void setValue(bool value);
  QString Caption() const;
  void setCaption(const QString& caption);

  std::function<void()> Click;

  struct Indexed {
    std::function<void(int index)> Click;
  };
  static void bindIndexed(OptionButton& member, const Indexed& shared, int index) {
    member.Click = detail::indexed(shared.Click, index);
  }

 private:
  friend class OptionWidget;
  void store(bool value);
  bool value_ = false;
};

/// A push button. Events: Click for a user click and for every
/// setValue(true), also repeated; Value always reads false.
class CommandButton : public Control {
 public:
  CommandButton(Container& parent, Key key, const QString& caption = {});

  bool Value() const { return false; }
  void setValue(bool value);
  QString Caption() const;
  void setCaption(const QString& caption);

  std::function<void()> Click;

  struct Indexed {
    std::function<void(int index)> Click;
  };
  static void bindIndexed(CommandButton& member, const Indexed& shared, int index) {
    member.Click = detail::indexed(shared.Click, index);
  }
};

/// A captioned frame that holds controls: controls created with the frame as
/// their parent are positioned relative to its top-left corner, hidden and
/// disabled with it, and their option buttons form a group of their own.
/// It must outlive the controls inside it (the form deletes components in
/// reverse creation order).
class Frame : public Control, public Container {
 public:
  Frame(Container& parent, Key key, const QString& caption = {});

  Form& form() override { return Control::form(); }
  QWidget* host() const override { return widget(); }

  QString Caption() const;
  void setCaption(const QString& caption);

 private:
  QGroupBox* box_;
};

}  // namespace forms
