/*
 * Builds the label, text box, check box, option button, command button and frame on top of Qt
 * widgets. Small widget subclasses catch Qt's virtual event calls and pass them to the owning
 * control, which updates its own state first and then raises its event, so a handler reads the new
 * values. Values set from code take the same route as user input, which is why Qt's own state
 * changes are overridden or silenced where they would raise an event twice or bypass the stored
 * value. Each constructor creates its widget under the container's host and then calls attach.
 */
#include "forms/controls.h"

#include "forms/form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QValidator>

#include <cmath>

namespace forms {

// ---- Label ------------------------------------------------------------------

class LabelWidget final : public QLabel {
 public:
  LabelWidget(Label& owner, const QString& caption, QWidget* parent) : QLabel(caption, parent), owner_(owner) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setAutoFillBackground(true);
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would miss
    // plain hovering.
    setMouseTracking(true);
  }

 protected:
  // Units per pixel. If one pixel is 15 twips, a press 10 pixels from the left edge reports x =
  // 150.
  double scale() const { return owner_.form().fromPixels(1); }
  void mousePressEvent(QMouseEvent* e) override { relay_.press(owner_.form(), owner_, e, scale()); }
  void mouseMoveEvent(QMouseEvent* e) override { relay_.move(owner_.form(), owner_, e, scale()); }
  void mouseReleaseEvent(QMouseEvent* e) override { relay_.release(owner_.form(), owner_, e, scale(), rect()); }
  void mouseDoubleClickEvent(QMouseEvent*) override { relay_.doubleClick(owner_.form(), owner_); }
  void changeEvent(QEvent* e) override {
    QLabel::changeEvent(e);
    // Catches font changes from the label's own setters as well as those inherited from a parent
    // widget, so an auto-sized label keeps fitting its text.
    if (e->type() == QEvent::FontChange) owner_.fit();
  }

 private:
  Label& owner_;
  detail::MouseRelay relay_;
};

Label::Label(Container& parent, Key key, const QString& caption) : Control(parent, std::move(key)) {
  label_ = new LabelWidget(*this, caption, parent.host());
  attach(label_);
}

QString Label::Caption() const { return label_->text(); }

void Label::setCaption(const QString& caption) {
  if (caption == label_->text()) return;
  label_->setText(caption);
  fit();
}

void Label::setAlignment(int alignment) {
  if (alignment < 0 || alignment > 2) throw RuntimeError(ErrInvalidValue);
  if (alignment == alignment_) return;
  alignment_ = alignment;
  // 0 is left, 1 right and 2 centred; the text stays at the top in each case.
  const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  label_->setAlignment(h | Qt::AlignTop);
}

void Label::setAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  // Wrapping goes off before fit so that sizeHint measures unwrapped lines. Turning auto-size off
  // again leaves the label at its last size, as fit then does nothing.
  label_->setWordWrap(!autoSize);
  fit();
}

void Label::fit() {
  if (autoSize_) label_->resize(label_->sizeHint());
}

void Label::setBackStyle(int style) {
  if (style != 0 && style != 1) throw RuntimeError(ErrInvalidValue);
  if (style == backStyle_) return;
  backStyle_ = style;
  // The palette is left alone, so a label made transparent (0) shows its earlier colour again when
  // set back to 1.
  label_->setAutoFillBackground(style == 1);
}

// Until a label has a colour of its own it shows its container's; once set,
// the colour is the label's and a new colour of the form leaves it alone.
void Label::setBackColor(ColorRef c) {
  // Setting the colour the label merely inherits must still go through: it pins that colour
  // against later changes of the container's. Unlike the base version this leaves
  // autoFillBackground alone, so a transparent label stays transparent.
  if (c == BackColor() && ownBackColor_) return;
  QPalette p = label_->palette();
  p.setColor(label_->backgroundRole(), toQColor(c));
  label_->setPalette(p);
  ownBackColor_ = true;
}

// ---- TextBox ----------------------------------------------------------------

struct TextBoxAccess {
  // The edit widgets live in an unnamed namespace and reach the text box through these forwarders.
  static TextBox::KeyVerdict filter(TextBox& t, QKeyEvent* e) { return t.filterKey(e); }
  static void focus(TextBox& t, bool in) { t.focusChanged(in); }
  static void click(TextBox& t) { t.clicked(); }
};

namespace {

// Lets the user type or paste at most `limit` characters; setText is not
// validated, so code may set any text.
class LengthLimit final : public QValidator {
 public:
  LengthLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
  // Invalid, rather than Intermediate, makes the line edit refuse the change. With a limit of 5, a
  // fifth character is accepted and a sixth is not.
  State validate(QString& input, int&) const override { return input.size() <= limit_ ? Acceptable : Invalid; }

 private:
  int limit_;
};

// Gives the key for control characters that an edit acts on by key code. Other characters need
// none, because the edit inserts the event's text.
Qt::Key keyOf(int key) {
  switch (key) {
    case 8: return Qt::Key_Backspace;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: return Qt::Key_unknown;
  }
}

// One widget class for both edit kinds: Base is QLineEdit or QPlainTextEdit.
template <class Base>
class EditWidget final : public Base {
 public:
  EditWidget(TextBox& owner, QWidget* parent) : Base(parent), owner_(owner) {}

 protected:
  // The verdict has three outcomes: drop swallows the key, key 0 passes the event on untouched,
  // and another key is sent as a new event in its place.
  void keyPressEvent(QKeyEvent* e) override {
    const auto verdict = TextBoxAccess::filter(owner_, e);
    if (verdict.drop) return;
    if (verdict.key == 0) {
      Base::keyPressEvent(e);
      return;
    }
    // Only Shift is carried over, so that a held Ctrl or Alt is not combined with the replacement
    // character. Changing 'a' (97) to 65 inserts "A".
    QKeyEvent replaced(QEvent::KeyPress, keyOf(verdict.key), e->modifiers() & Qt::ShiftModifier,
                       QString(QChar(verdict.key)));
    Base::keyPressEvent(&replaced);
  }
  void focusInEvent(QFocusEvent* e) override {
    // The base class goes first, so the handler runs once Qt has finished its own focus work.
    Base::focusInEvent(e);
    TextBoxAccess::focus(owner_, true);
  }
  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    TextBoxAccess::focus(owner_, false);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    Base::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && this->rect().contains(e->position().toPoint())) TextBoxAccess::click(owner_);
  }

 private:
  TextBox& owner_;
};

}  // namespace

// Exactly one of plain_ and line_ is set here, and the other methods choose their branch by it.
// The widget is also the context object of its connection, so the lambda is disconnected when the
// widget dies.
TextBox::TextBox(Container& parent, Key key, bool multiLine) : Control(parent, std::move(key)) {
  QWidget* w;
  if (multiLine) {
    plain_ = new EditWidget<QPlainTextEdit>(*this, parent.host());
    QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_, [this] { edited(); });
    w = plain_;
  } else {
    line_ = new EditWidget<QLineEdit>(*this, parent.host());
    QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { edited(); });
    w = line_;
  }
  attach(w);
}

void TextBox::setBorderStyle(int style) {
  if (style != 0 && style != 1) throw RuntimeError(ErrInvalidValue);
  if (style == borderStyle_) return;
  borderStyle_ = style;
  if (line_) line_->setFrame(style == 1);
  else plain_->setFrameShape(style == 1 ? QFrame::StyledPanel : QFrame::NoFrame);
}

// Measures what the frame and margins take from a box 1000 pixels wide and adds that to the text's
// width. If 990 pixels remain inside, a text of 50.2 pixels is rounded up to 51 and needs 51 +
// 1000 - 990 = 61 pixels. A multi-line box is measured as if it were a line edit.
double TextBox::WidthToShow(const QString& text) const {
  QWidget* box = widget();
  // The part of a box the text may use, as the style lays a line edit out;
  // within it Qt keeps 2 pixels free at either end.
  constexpr int Probe = 1000;
  constexpr int LineEditMargin = 2;
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = QRect(0, 0, Probe, box->height());
  option.lineWidth = BorderStyle() == 1 ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  const QMargins margins = line_ ? line_->textMargins() : QMargins();
  const int inner = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() -
                    margins.left() - margins.right() - 2 * LineEditMargin;
  const double advance = std::ceil(QFontMetricsF(box->font()).horizontalAdvance(text));
  return form().fromPixels(advance + Probe - inner);
}

QString TextBox::Text() const { return line_ ? line_->text() : plain_->toPlainText(); }

void TextBox::setText(const QString& text) {
  if (text == Text()) return;
  // While quiet_ is above zero, edited ignores Qt's textChanged, so the handler runs once, from
  // the raise below. By then the text and insertion point are final and quiet_ is restored, so a
  // handler may call setText itself; the equality test ends that recursion once the text settles.
  ++quiet_;
  // A text set by code shows from its start, the insertion point before its
  // first character (Qt would put it at the end and scroll the start away).
  if (line_) {
    line_->setText(text);
    line_->setCursorPosition(0);
  } else {
    plain_->setPlainText(text);
  }
  --quiet_;
  raise(Change);
}

void TextBox::edited() {
  if (quiet_ == 0) raise(Change);
}

void TextBox::setMaxLength(int length) {
  if (length < 0) throw RuntimeError(ErrInvalidValue);
  if (length == maxLength_) return;
  maxLength_ = length;
  // A multi-line box has no validator; its limit is applied key by key in filterKey.
  if (!line_) return;
  // setValidator does not delete the previous validator, which would otherwise stay until the line
  // edit is destroyed. A length of 0 installs none and so means no limit.
  delete line_->validator();
  line_->setValidator(length > 0 ? new LengthLimit(length, line_) : nullptr);
}

void TextBox::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  if (line_) line_->setReadOnly(locked);
  else plain_->setReadOnly(locked);
}

void TextBox::setPasswordChar(const QString& mask) {
  // Only the first character counts, and just whether there is one: the style chooses the mask
  // that is drawn. A multi-line box stores the value without hiding its text.
  const QString kept = mask.left(1);
  if (kept == passwordChar_) return;
  passwordChar_ = kept;
  if (line_) line_->setEchoMode(kept.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

int TextBox::SelStart() const {
  // QLineEdit gives -1 as selectionStart when nothing is selected, so the insertion point stands
  // in.
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  return plain_->textCursor().selectionStart();
}

int TextBox::SelLength() const {
  if (line_) return line_->selectionLength();
  const QTextCursor c = plain_->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

// Drops any selection, so callers set the start first and the length after it. In a text of 5
// characters a start of 9 becomes 5.
void TextBox::setSelStart(int start) {
  const int pos = qBound(0, start, int(Text().size()));
  if (line_) {
    line_->setCursorPosition(pos);
    return;
  }
  QTextCursor c = plain_->textCursor();
  c.setPosition(pos);
  plain_->setTextCursor(c);
}

void TextBox::setSelLength(int length) {
  const int start = SelStart();
  // With 10 characters and a start of 7, a length of 5 is cut to 3; a negative length selects
  // nothing.
  const int end = qBound(start, start + length, int(Text().size()));
  if (line_) {
    line_->setSelection(start, end - start);
    return;
  }
  QTextCursor c = plain_->textCursor();
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  plain_->setTextCursor(c);
}

TextBox::KeyVerdict TextBox::filterKey(QKeyEvent* event) {
  const QString typed = event->text();
  // Arrows and function keys carry no text and skip KeyPress; Tab and Backtab are left to focus
  // navigation.
  if (typed.size() != 1 || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return {};
  const int original = typed[0].unicode();
  int key = original;
  raise(KeyPress, key);
  // A handler cancels the key by setting it to 0.
  if (key == 0) return {true, 0};
  const bool printable = key >= 32;
  // Selected characters are subtracted because the typed one replaces them. With a limit of 10 and
  // 10 characters, typing over 3 selected ones passes (7 < 10), while typing with no selection is
  // dropped. Codes below 32, such as Backspace, skip the test.
  if (printable && plain_ && maxLength_ > 0 && !locked_ && Text().size() - SelLength() >= maxLength_) {
    return {true, 0};
  }
  return {false, key == original ? 0 : key};
}

void TextBox::focusChanged(bool in) { raise(in ? GotFocus : LostFocus); }

void TextBox::clicked() { raise(Click); }

// The wrappers refer to the shared handlers rather than copying them, so the array must outlive
// their use.
void TextBox::bindIndexed(TextBox& member, const Indexed& shared, int index) {
  member.Change = detail::indexed(shared.Change, index);
  member.KeyPress = detail::indexed(shared.KeyPress, index);
  member.GotFocus = detail::indexed(shared.GotFocus, index);
  member.LostFocus = detail::indexed(shared.LostFocus, index);
  member.Click = detail::indexed(shared.Click, index);
}

// ---- CheckBox ---------------------------------------------------------------

class CheckWidget final : public QCheckBox {
 public:
  CheckWidget(CheckBox& owner, QWidget* parent) : QCheckBox(parent), owner_(owner) {}

 protected:
  // Qt calls this on a user click. The base is not called, so the state changes through setValue
  // alone and value_ stays in step with the box.
  void nextCheckState() override { owner_.userClicked(); }

 private:
  CheckBox& owner_;
};

CheckBox::CheckBox(Container& parent, Key key, const QString& caption) : Control(parent, std::move(key)) {
  auto* box = new CheckWidget(*this, parent.host());
  box->setText(caption);
  attach(box);
}

void CheckBox::setValue(int value) {
  if (value < 0 || value > 2) throw RuntimeError(ErrInvalidValue);
  if (value == value_) return;
  value_ = value;
  auto* box = static_cast<QCheckBox*>(widget());
  box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
  raise(Click);
}

// A click turns 1 into 0, and 0 or 2 into 1; the partly checked state 2 is reached from code only.
void CheckBox::userClicked() { setValue(value_ == 1 ? 0 : 1); }

QString CheckBox::Caption() const { return static_cast<QCheckBox*>(widget())->text(); }

void CheckBox::setCaption(const QString& caption) {
  auto* box = static_cast<QCheckBox*>(widget());
  if (caption != box->text()) box->setText(caption);
}

// ---- OptionButton -----------------------------------------------------------

class OptionWidget final : public QRadioButton {
 public:
  OptionWidget(OptionButton& owner, QWidget* parent) : QRadioButton(parent), owner_(owner) {
    // Qt's own exclusivity would switch buttons without updating value_, and would refuse to
    // uncheck the chosen one in store. setValue does the grouping instead.
    setAutoExclusive(false);
  }
  OptionButton& owner() const { return owner_; }

 protected:
  void nextCheckState() override {
    if (!owner_.Value()) owner_.setValue(true);
  }

 private:
  OptionButton& owner_;
};

OptionButton::OptionButton(Container& parent, Key key, const QString& caption) : Control(parent, std::move(key)) {
  auto* button = new OptionWidget(*this, parent.host());
  button->setText(caption);
  attach(button);
}

// Updates flag and widget together and raises nothing, so a button that loses the choice stays
// silent.
void OptionButton::store(bool value) {
  value_ = value;
  static_cast<QRadioButton*>(widget())->setChecked(value);
}

void OptionButton::setValue(bool value) {
  if (value == value_) return;
  if (value) {
    // The group is the set of option buttons under the same parent widget, so two frames hold
    // independent choices. Siblings are cleared before this one is set, and the Click handler
    // finds a single button chosen.
    for (QObject* child : widget()->parentWidget()->children()) {
      auto* sibling = dynamic_cast<OptionWidget*>(child);
      if (sibling && &sibling->owner() != this && sibling->owner().value_) sibling->owner().store(false);
    }
  }
  store(value);
  if (value) raise(Click);
}

QString OptionButton::Caption() const { return static_cast<QRadioButton*>(widget())->text(); }

void OptionButton::setCaption(const QString& caption) {
  auto* button = static_cast<QRadioButton*>(widget());
  if (caption != button->text()) button->setText(caption);
}

// ---- CommandButton ----------------------------------------------------------

CommandButton::CommandButton(Container& parent, Key key, const QString& caption) : Control(parent, std::move(key)) {
  auto* button = new QPushButton(caption, parent.host());
  // Keeps Enter in a dialog from pressing whichever button is auto-default.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [this] { raise(Click); });
  attach(button);
}

void CommandButton::setValue(bool value) {
  // Setting true from code runs the handler directly, without pressing the widget or consulting
  // its enabled state; false does nothing.
  if (value) raise(Click);
}

QString CommandButton::Caption() const { return static_cast<QPushButton*>(widget())->text(); }

void CommandButton::setCaption(const QString& caption) {
  auto* button = static_cast<QPushButton*>(widget());
  if (caption != button->text()) button->setText(caption);
}

// ---- Frame ------------------------------------------------------------------

namespace {
// A frame keeps the mouse to itself, as the original's frame did.
class FrameWidget final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  // An accepted event stops here; an ignored one would travel on to the parent widget.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};
}  // namespace

Frame::Frame(Container& parent, Key key, const QString& caption) : Control(parent, std::move(key)) {
  box_ = new FrameWidget(caption, parent.host());
  attach(box_);
}

QString Frame::Caption() const { return box_->title(); }

void Frame::setCaption(const QString& caption) {
  if (caption != box_->title()) box_->setTitle(caption);
}

}  // namespace forms
