/*
 * Checks when a ScrollBar raises Change and Scroll, and how it limits its value. ScrollBarTest
 * logs both events with the value at that moment, so one comparison covers their number, order and
 * values. Code goes through the bar's own setters, while the user's clicks and drags are played on
 * the QScrollBar beneath it. Most tests clear the log after their setup, since setting a value
 * there may already raise Change.
 */
#include "fixture.h"

#include <QScrollBar>

#include <string>
#include <vector>

namespace {

using namespace forms;
using formstest::FormFixture;

class ScrollBarTest : public FormFixture {
 protected:
  ScrollBarTest() {
    // Set before the handlers are attached, so the setup itself cannot add to the log.
    bar->setMax(1000);
    bar->Change = [this] { events.push_back("change " + std::to_string(bar->Value())); };
    bar->Scroll = [this] { events.push_back("scroll " + std::to_string(bar->Value())); };
  }
  QScrollBar* qt() const { return static_cast<QScrollBar*>(bar->widget()); }

  ScrollBar* bar = new ScrollBar(form, "HScroll1", Qt::Horizontal);
  std::vector<std::string> events;
};

TEST_F(ScrollBarTest, CodeSetsClampAndRaiseChangeOnlyForANewValue) {
  struct Case {
    double set;
    std::int32_t value;
    bool change;
  };
  // The rows build on each other, as each starts from the value the row before left. 5000 raises
  // nothing because 2000 was already limited to 1000, and 4.4 rounds to the 4 that 3.5 left.
  // Halves go to the even number: 2.5 gives 2.
  const Case cases[] = {
      {500, 500, true}, {500, 500, false}, {2000, 1000, true}, {5000, 1000, false},
      {-3, 0, true},    {2.5, 2, true},    {3.5, 4, true},     {4.4, 4, false},
  };
  for (const Case& c : cases) {
    events.clear();
    bar->setValue(c.set);
    EXPECT_EQ(bar->Value(), c.value) << c.set;
    EXPECT_EQ(qt()->value(), c.value);
    EXPECT_EQ(events.size(), c.change ? 1u : 0u) << c.set;
  }
}

TEST_F(ScrollBarTest, RangeChangesClampSilently) {
  bar->setValue(800);
  events.clear();
  bar->setMax(300);
  EXPECT_EQ(bar->Value(), 300);
  // Min is above Max for a moment here. Once Max is 900 the range is 400 to 900, and the value 300
  // is lifted to 400 without an event.
  bar->setMin(400);
  bar->setMax(900);
  EXPECT_EQ(bar->Value(), 400);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(events.empty()) << events.front();
  bar->setValue(400);
  EXPECT_TRUE(events.empty());
}

TEST_F(ScrollBarTest, UserClicksRaiseChangeAndADragScrollsThenChangesOnce) {
  bar->setSmallChange(10);
  bar->setLargeChange(100);
  qt()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  qt()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  qt()->triggerAction(QAbstractSlider::SliderToMinimum);
  qt()->triggerAction(QAbstractSlider::SliderToMinimum);  // already there: nothing
  EXPECT_EQ(events, (std::vector<std::string>{"change 10", "change 110", "change 0"}));

  events.clear();
  // While the slider is down each move raises Scroll; Change waits for the release and compares
  // with the value at the start of the drag.
  qt()->setSliderDown(true);
  qt()->setSliderPosition(40);
  qt()->setSliderPosition(70);
  qt()->setSliderDown(false);
  EXPECT_EQ(events, (std::vector<std::string>{"scroll 40", "scroll 70", "change 70"}));

  events.clear();
  qt()->setSliderDown(true);
  qt()->setSliderPosition(90);
  qt()->setSliderPosition(70);
  qt()->setSliderDown(false);
  EXPECT_EQ(events, (std::vector<std::string>{"scroll 90", "scroll 70"})) << "a drag back to its start changes nothing";
}

TEST_F(ScrollBarTest, MinAboveMaxReversesTheDirection) {
  bar->setMin(100);
  bar->setMax(0);
  EXPECT_EQ(bar->Value(), 100);
  events.clear();
  qt()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the arrow towards Max
  // The Qt bar counts up from Min to Max, so a step forward lowers Value from 100 to 99, and Value
  // 0 belongs to Qt's maximum.
  EXPECT_EQ(bar->Value(), 99);
  qt()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(bar->Value(), 0);
  EXPECT_EQ(qt()->value(), qt()->maximum()) << "the thumb sits at the Max end";
  bar->setValue(150);
  EXPECT_EQ(bar->Value(), 100);
  EXPECT_EQ(events, (std::vector<std::string>{"change 99", "change 0", "change 100"}));
}

TEST_F(ScrollBarTest, FullThirtyTwoBitRangeAndStepChecks) {
  // Written as a subtraction because 2147483648 does not fit an int. The range spans 4294967295
  // steps, more than a signed 32-bit difference can hold, in either direction.
  bar->setMin(-2147483647 - 1);
  bar->setMax(2147483647);
  bar->setValue(2147483647);
  EXPECT_EQ(bar->Value(), 2147483647);
  bar->setMin(2147483647);
  bar->setMax(-2147483647 - 1);
  bar->setValue(-2147483647.0 - 1);
  EXPECT_EQ(bar->Value(), -2147483647 - 1);
  EXPECT_THROW(bar->setSmallChange(0), RuntimeError);
  EXPECT_THROW(bar->setLargeChange(-1), RuntimeError);
}

TEST_F(ScrollBarTest, AHandlerMayWriteItsOwnBar) {
  // The screen bar's handler stores a limited position back into its bar;
  // the nested Change it raises arrives synchronously inside the handler.
  int depth = 0, nested = 0;
  bar->Change = [&] {
    ++depth;
    if (depth > 1) ++nested;
    // The strict comparison ends the recursion: 800 stores 475, and the nested call finds 475 and
    // stores nothing, so nested is 1.
    if (bar->Value() > 475) bar->setValue(475);
    --depth;
  };
  bar->setValue(800);
  EXPECT_EQ(bar->Value(), 475);
  EXPECT_EQ(nested, 1);
}

}  // namespace
