/*
 * Checks combo boxes and list boxes as lists of entries: filling, selecting, item data and the
 * edit text, along with how many events each step raises. The first two tests put every kind from
 * listKinds through the same steps by way of the common base, and the others build a combo box
 * directly. Errors are compared by number through errorOf, and widgetIndex reads the selection
 * from the Qt widget, so that control and widget can be seen to agree.
 */
#include "fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <memory>

namespace {

using namespace forms;
using formstest::FormFixture;

using ListsTest = FormFixture;

// Gives 0 when f throws nothing. Other exception types pass through and fail the test.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// Every list kind, built fresh with the entries "a", "b", "c".
std::vector<std::pair<const char*, std::function<ListControl*(Form&)>>> listKinds() {
  // The caller owns what a factory returns. The tests delete it before making the next kind, which
  // frees the name Combo1 on the shared form.
  return {
      {"combo style 0", [](Form& f) { return new ComboBox(f, "Combo1", ComboBox::DropDownCombo); }},
      {"combo style 2", [](Form& f) { return new ComboBox(f, "Combo1", ComboBox::DropDownList); }},
      {"list box", [](Form& f) { return new ListBox(f, "List1"); }},
  };
}

int widgetIndex(ListControl& list) {
  if (auto* cb = qobject_cast<QComboBox*>(list.widget())) return cb->currentIndex();
  // Takes every widget that is no combo box for a QListWidget, so a new kind with another widget
  // needs its own branch.
  return static_cast<QListWidget*>(list.widget())->currentRow();
}

TEST_F(ListsTest, FillingSelectsNothingAndAppendsOnePastTheEnd) {
  for (const auto& [kind, make] : listKinds()) {
    SCOPED_TRACE(kind);
    std::unique_ptr<ListControl> list(make(form));
    int clicks = 0;
    list->Click = [&] { ++clicks; };
    list->AddItem("a");
    list->setList(1, "b");  // one past the last entry appends
    list->setList(list->ListCount(), "c");
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(2), "c");
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(widgetIndex(*list), -1) << "the widget shows no entry either";
    EXPECT_EQ(list->Text(), "");
    EXPECT_EQ(list->List(3), "");
    EXPECT_EQ(list->List(-1), "");
    // With three entries, index 3 would append; 5 would leave a gap and is refused.
    EXPECT_EQ(errorOf([&] { list->setList(5, "x"); }), 381);

    list->setListIndex(2);
    // Dropping the selection raises Click as well, which makes two with the line before; filling
    // raised none.
    list->setListIndex(-1);
    EXPECT_EQ(widgetIndex(*list), -1);
    EXPECT_EQ(clicks, 2);
    // The valid range is -1 to 2, and a refused index leaves the selection as it was.
    EXPECT_EQ(errorOf([&] { list->setListIndex(3); }), 380);
    EXPECT_EQ(errorOf([&] { list->setListIndex(-2); }), 380);
    EXPECT_EQ(list->ListIndex(), -1);
  }
}

TEST_F(ListsTest, RefillingNeverClicksAndKeepsTheSelectedEntry) {
  for (const auto& [kind, make] : listKinds()) {
    SCOPED_TRACE(kind);
    std::unique_ptr<ListControl> list(make(form));
    for (const char* s : {"a", "b", "c"}) list->AddItem(s);
    list->setListIndex(1);
    int clicks = 0;
    // Set after the selection is made, so the count covers the refilling alone.
    list->Click = [&] { ++clicks; };

    // The selection follows its entry: "b" moves from 1 to 2 here and back to 1 when the new entry
    // goes.
    list->AddItem("z", 0);
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(list->List(list->ListIndex()), "b");
    EXPECT_EQ(list->NewIndex(), 0);
    list->RemoveItem(0);
    EXPECT_EQ(list->ListIndex(), 1);
    list->setList(0, "A");
    EXPECT_EQ(list->ListIndex(), 1);
    list->RemoveItem(1);  // the selected entry
    EXPECT_EQ(list->ListIndex(), -1);
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    // The list is empty now, so there is nothing at 0 to remove, and 0 is the one index where an
    // entry could be inserted.
    EXPECT_EQ(errorOf([&] { list->RemoveItem(0); }), 5);
    EXPECT_EQ(errorOf([&] { list->AddItem("x", 1); }), 5);
  }
}

TEST_F(ListsTest, ItemDataFollowsItsEntry) {
  ComboBox zoom(form, "Combo2", ComboBox::DropDownList);
  const int data[] = {50000, 20000, 10000};
  for (int i = 0; i < 3; ++i) {
    zoom.AddItem(QStringLiteral("Magnify %1").arg(data[i] / 1000));
    zoom.setItemData(zoom.NewIndex(), data[i]);
  }
  // The new entry starts with data 0 and pushes the rest down: 0, 50000, 20000, 10000. Removing
  // index 1 later leaves 0, 20000, 10000, so index 3 is then out of range.
  zoom.AddItem("first", 0);
  EXPECT_EQ(zoom.ItemData(0), 0);
  EXPECT_EQ(zoom.ItemData(1), 50000);
  zoom.setList(3, "Magnify ten");
  EXPECT_EQ(zoom.ItemData(3), 10000) << "replacing the text keeps the data";
  zoom.RemoveItem(1);
  EXPECT_EQ(zoom.ItemData(1), 20000);
  EXPECT_EQ(errorOf([&] { zoom.ItemData(3); }), 381);
  EXPECT_EQ(errorOf([&] { zoom.setItemData(-1, 1); }), 381);
}

TEST_F(ListsTest, PickOnlyListsSelectByTextAndTakeNoTypedText) {
  ComboBox mode(form, "Combo7", ComboBox::DropDownList);
  for (const char* s : {"Single", "Normal", "Auto"}) mode.AddItem(s);
  int clicks = 0;
  mode.Click = [&] { ++clicks; };
  // On a pick-only list, setting the text selects the matching entry and clicks once. Text that is
  // not listed raises 383 and keeps the selection.
  mode.setText("Auto");
  EXPECT_EQ(mode.ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(errorOf([&] { mode.setText("Manual"); }), 383);
  EXPECT_EQ(mode.ListIndex(), 2);

  EXPECT_FALSE(static_cast<QComboBox*>(mode.widget())->isEditable());
  // No entry starts with these letters, so the widget's keyboard search finds nothing to select
  // either.
  QTest::keyClicks(mode.widget(), "xyz");
  EXPECT_EQ(mode.ListCount(), 3);
  EXPECT_EQ(mode.Text(), "Auto");
}

TEST_F(ListsTest, EditableComboTellsEditsFromPicks) {
  ComboBox combo(form, "Combo1", ComboBox::DropDownCombo);
  for (const char* s : {"10ns", "20ns", "50ns"}) combo.AddItem(s);
  int clicks = 0, changes = 0;
  combo.Click = [&] { ++clicks; };
  combo.Change = [&] { ++changes; };

  QTest::keyClick(combo.widget(), Qt::Key_Down);  // the user picks an entry
  EXPECT_EQ(combo.ListIndex(), 0);
  EXPECT_EQ(combo.Text(), "10ns");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 0);

  QLineEdit* edit = static_cast<QComboBox*>(combo.widget())->lineEdit();
  // Typing at the end of the picked text raises Change and drops the selection, but is no Click.
  QTest::keyClick(edit, Qt::Key_0);
  EXPECT_EQ(combo.Text(), "10ns0");
  EXPECT_EQ(combo.ListIndex(), -1) << "typed text is no entry";
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(combo.ListCount(), 3) << "Enter adds nothing to the list";

  combo.setListIndex(2);
  EXPECT_EQ(combo.Text(), "50ns");
  combo.setListIndex(-1);
  EXPECT_EQ(combo.Text(), "");
  combo.setText("7ns");
  combo.AddItem("1ns", 0);
  EXPECT_EQ(combo.Text(), "7ns") << "refilling keeps the edit text";
  // The clicks are the Down key, index 2 and index -1. The changes are the typed 0 and setText;
  // text that changes through a selection or a refill does not count.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(changes, 2);
}

}  // namespace
