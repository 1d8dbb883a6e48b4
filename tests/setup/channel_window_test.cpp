// The channel window: its opening on the edited view, track content, name,
// height and shown edits per view with the row labels they rebuild, the
// channel names, the state-list columns, the view change; and the settings
// reader closing the windows that edit the group and search tables.

#include "fixture.h"

#include "display/group_setup.h"
#include "display/search_dialog.h"
#include "setup/channel.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace o7090::test;

// Track r of view v.
struct Track {
  // A code below 30 names a state group and 30 + n names channel n, so 35 is channel 5. The same
  // number is the entry's index in Combo7.
  std::uint8_t code;
  QString name;
  std::uint8_t shown, height;
  // Whole views are compared as vectors of tracks, so a stray write to a code, name, shown flag or
  // height in a row fails the test.
  bool operator==(const Track&) const = default;
};

class ChannelWindowTest : public ::testing::Test {
 protected:
  // Goes through the menu handler, so each call loads the edit position again. A test can change
  // EditView and call it a second time while still using the reference it got first.
  channel& open() {
    program.main().munsTATETIMING_Click();
    return forms::Instance<channel>::get();
  }
  // The index order differs: ChOrder takes the row first and the view second, while the name,
  // shown and height tables take the view first.
  Track track(int v, int r) const { return {s.ChOrder(r, v), s.ChName(v, r), s.ChDisplay(v, r), s.TrackHeight(v, r)}; }
  std::vector<Track> view(int v) const {
    std::vector<Track> tracks;
    // Covers 160 rows, well past the 70 that VScroll4 can select, so a write beyond the selectable
    // tracks is noticed too.
    for (int r = 0; r < 160; ++r) tracks.push_back(track(v, r));
    return tracks;
  }
  // The label the timing window shows beside display row r (every row of
  // view 0 shown).
  QString rowLabel(int r) { return program.timingWindow(0).Text1(r).Text(); }

  Startup program{modelOptions(2, true)};
  // Bound to the state inside program, so it must stay declared after it: members are initialised
  // in declaration order.
  ProgramState& s = program.state();
};

TEST_F(ChannelWindowTest, OpeningLoadsTrackAndColumnZeroOfTheViewAndWritesNothing) {
  s.EditView = 1;
  s.EditCh = 7;
  s.ChOrder(0, 1) = 30 + 5;  // track 0 of view 1 shows channel 5 under a name of its own
  s.ChName(1, 0) = "Clk";
  s.StateColGroup(1, 0) = 4;
  s.StateColDisplay(1, 0) = 1;
  s.TrackHeight(1, 0) = 3;
  // Taken after the seeds above and before the opening. Filling the lists could fire their change
  // handlers, and a value written back that way would show up as a difference.
  const std::vector<Track> before = view(1);
  channel& w = open();

  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Caption(), "Channel / State / Timing Edit");
  EXPECT_EQ(w.Frame1->Caption(), "Timing View 2");
  EXPECT_EQ(w.VScroll1->Max(), s.MaxRec);
  EXPECT_EQ(w.VScroll1->Value(), 1);
  EXPECT_EQ(w.Label6->Caption(), "B1 Ch 7");
  EXPECT_EQ(w.Text5->Text(), s.ChNameList(7));
  // With 64 channels the tracks run from 0 to 69, six more than the channels' 0 to 63.
  EXPECT_EQ(w.VScroll4->Max(), 69);
  EXPECT_EQ(w.VScroll5->Max(), 63);
  EXPECT_EQ(w.VScroll5->Value(), 7);
  EXPECT_EQ(w.Combo6->ListCount(), 30);
  EXPECT_EQ(w.Combo7->ListCount(), 30 + 64);
  EXPECT_EQ(w.Combo7->List(29), s.StateName(29));
  EXPECT_EQ(w.Combo7->List(30 + 63), s.ChNameList(63));
  EXPECT_EQ(w.Label14(1).Caption(), "Timing Track 0");
  EXPECT_EQ(w.Combo7->ListIndex(), 35);
  EXPECT_TRUE(w.Text4->Visible());
  EXPECT_EQ(w.Text4->Text(), "Clk");
  EXPECT_EQ(w.Combo8->ListIndex(), 3);
  EXPECT_EQ(w.Combo8->List(3), "Height 28");
  EXPECT_EQ(w.Label14(0).Caption(), "State 0");
  EXPECT_EQ(w.Combo6->ListIndex(), 4);
  EXPECT_EQ(w.Combo3(0).ListIndex(), 1);
  EXPECT_EQ(view(1), before);
  // A count left above zero would make later edits be ignored, as the handlers do nothing while an
  // update is in progress.
  EXPECT_EQ(s.Updating, 0);

  // A bus track 0 hides the name box.
  s.EditView = 0;
  open();
  EXPECT_FALSE(w.Text4->Visible());
}

TEST_F(ChannelWindowTest, SelectorRangesFollowTheBoardClassAndKeepTheEditPositionInThem) {
  s.EditView = 9;  // beyond the windows in use
  s.EditCh = 150;
  // Must be set before the window opens, because the ranges are worked out then. This class has 24
  // channels, so channel 150 is lowered to 23 and the tracks end at 29.
  s.MemCode = BoardClass::Older;
  channel& w = open();
  EXPECT_EQ(w.VScroll4->Max(), 29);
  EXPECT_EQ(w.VScroll5->Max(), 23);
  EXPECT_EQ(s.EditView, s.MaxRec);
  EXPECT_EQ(w.VScroll1->Value(), s.MaxRec);
  EXPECT_EQ(s.EditCh, 23);
  EXPECT_EQ(w.Label6->Caption(), "B1 Ch 23");
}

TEST_F(ChannelWindowTest, TrackContentAndNameGoIntoTheViewAndItsRowLabels) {
  s.EditView = 0;
  channel& w = open();
  const std::vector<Track> otherView = view(1);
  // The default arrangement puts six groups first, so display row 8 is channel 8 - 6 = 2.
  w.VScroll4->setValue(8);  // display row 8: channel 2
  EXPECT_EQ(w.Label14(1).Caption(), "Timing Track 8");
  EXPECT_TRUE(w.Text4->Visible());

  // Entry 3 is below 30 and therefore a group: its name is copied into the track and the name box
  // hides, since a free name belongs to channel tracks.
  w.Combo7->setListIndex(3);
  EXPECT_EQ(s.ChOrder(8, 0), 3);
  EXPECT_EQ(s.ChName(0, 8), s.StateName(3));
  EXPECT_FALSE(w.Text4->Visible());
  EXPECT_EQ(rowLabel(8), s.StateName(3));

  // Going back to a channel replaces the group's name with the channel's own from ChNameList,
  // which the next edit then overrides for this track.
  w.Combo7->setListIndex(30 + 5);
  EXPECT_EQ(s.ChOrder(8, 0), 35);
  EXPECT_TRUE(w.Text4->Visible());
  EXPECT_EQ(w.Text4->Text(), s.ChNameList(5));
  EXPECT_EQ(s.ChName(0, 8), s.ChNameList(5));
  EXPECT_EQ(rowLabel(8), s.ChNameList(5));

  w.Text4->setText("Strobe");
  EXPECT_EQ(s.ChName(0, 8), "Strobe");
  EXPECT_EQ(rowLabel(8), "Strobe");
  EXPECT_EQ(view(1), otherView);

  // A list left with no entry stores nothing.
  w.Combo7->setListIndex(-1);
  EXPECT_EQ(s.ChOrder(8, 0), 35);
}

TEST_F(ChannelWindowTest, HeightAndShownAreStoredAndShowAtTheNextRefresh) {
  s.EditView = 0;
  channel& w = open();
  w.VScroll4->setValue(8);
  // Read after row 8 is selected and before the edits, to show that storing a height leaves the
  // label as it is until Command2 refreshes.
  const double height = program.timingWindow(0).Text1(8).Height();
  const std::uint64_t redraws = RedrawBatch::redrawsRun();
  w.Combo8->setListIndex(5);
  w.Combo9->setListIndex(1);
  EXPECT_EQ(s.TrackHeight(0, 8), 5);
  EXPECT_EQ(s.ChDisplay(0, 8), 1);
  EXPECT_EQ(RedrawBatch::redrawsRun(), redraws);
  EXPECT_EQ(program.timingWindow(0).Text1(8).Height(), height);
  // Shown goes back to 0 before both lists lose their entry. The values 5 and 0 found afterwards
  // prove that index -1 is not stored.
  w.Combo9->setListIndex(0);
  w.Combo8->setListIndex(-1);
  w.Combo9->setListIndex(-1);
  EXPECT_EQ(s.TrackHeight(0, 8), 5);
  EXPECT_EQ(s.ChDisplay(0, 8), 0);

  w.Command2->setValue(true);
  EXPECT_GT(RedrawBatch::redrawsRun(), redraws);
  EXPECT_EQ(program.timingWindow(0).Text1(8).Height(), 38);
}

TEST_F(ChannelWindowTest, AChannelNameReachesTheListsButNotTheTracksThatShowIt) {
  s.EditView = 0;
  channel& w = open();
  // Opened before the renaming, so the check below covers lists that were already filled and not
  // ones filled later with the new name.
  w.Command4->setValue(true);  // "Group Edit" opens Group Setup
  state& groups = forms::Instance<state>::get();
  ASSERT_TRUE(groups.Visible());
  // Channel 5 sits at row 11, after the six groups. The string is a copy, so it still holds the
  // old name after the edit.
  const QString trackName = s.ChName(0, 6 + 5);

  w.VScroll5->setValue(5);
  EXPECT_EQ(w.Label6->Caption(), "B1 Ch 5");
  w.Text5->setText("Data5");
  EXPECT_EQ(s.ChNameList(5), "Data5");
  // The track list has 30 groups ahead of the channels, so channel 5 is entry 35; the group lists
  // start with channel 0, so there it is entry 5.
  EXPECT_EQ(w.Combo7->List(35), "Data5");
  EXPECT_EQ(groups.Combo4(0).List(5), "Data5");
  EXPECT_EQ(groups.Combo4(31).List(5), "Data5");
  EXPECT_EQ(s.ChName(0, 6 + 5), trackName);
}

TEST_F(ChannelWindowTest, ColumnsStoreTheirGroupAndShownChoice) {
  s.EditView = 1;
  // Groups run from 0 to 29. The value must survive being shown as "no entry", or just looking at
  // a column would alter it.
  s.StateColGroup(1, 3) = 45;  // no such group: the list shows none
  channel& w = open();
  w.VScroll3->setValue(3);
  EXPECT_EQ(w.Label14(0).Caption(), "State 3");
  EXPECT_EQ(w.Combo6->ListIndex(), -1);
  EXPECT_EQ(s.StateColGroup(1, 3), 45);
  w.Combo6->setListIndex(7);
  w.Combo3(0).setListIndex(1);
  EXPECT_EQ(s.StateColGroup(1, 3), 7);
  EXPECT_EQ(s.StateColDisplay(1, 3), 1);
  w.Combo6->setListIndex(-1);
  w.Combo3(0).setListIndex(-1);
  EXPECT_EQ(s.StateColGroup(1, 3), 7);
  EXPECT_EQ(s.StateColDisplay(1, 3), 1);
}

TEST_F(ChannelWindowTest, AnotherViewShowsItsTrackAndColumnZeroAndKeepsThem) {
  s.EditView = 0;
  s.ChOrder(0, 1) = 30 + 9;
  s.ChName(1, 0) = "Own";
  channel& w = open();
  // Both selectors are moved off zero first; otherwise their return to 0 on the view change would
  // prove nothing.
  w.VScroll4->setValue(7);
  w.VScroll3->setValue(3);
  const std::vector<Track> before = view(1);
  w.VScroll1->setValue(1);
  EXPECT_EQ(s.EditView, 1);
  EXPECT_EQ(w.Frame1->Caption(), "Timing View 2");
  EXPECT_EQ(w.VScroll4->Value(), 0);
  EXPECT_EQ(w.VScroll3->Value(), 0);
  EXPECT_EQ(w.Combo7->ListIndex(), 39);
  EXPECT_EQ(w.Text4->Text(), "Own");
  EXPECT_TRUE(w.Text4->Visible());
  EXPECT_EQ(w.Combo6->ListIndex(), s.StateColGroup(1, 0));
  EXPECT_EQ(view(1), before);
}

TEST_F(ChannelWindowTest, ReadingASettingsFileClosesTheGroupSearchAndChannelWindows) {
  // Written first so that there is a file to read. The three windows must be unloaded afterwards,
  // not just hidden, since their lists would show the tables from before the read.
  ASSERT_TRUE(SaveSettingFile("groups.ini"));
  open();
  program.main().munsTATE_Click();
  program.main().mnuSearch_Click();
  LoadSettingFile("groups.ini");
  EXPECT_FALSE(forms::Instance<channel>::loaded());
  EXPECT_FALSE(forms::Instance<state>::loaded());
  EXPECT_FALSE(forms::Instance<frmSearch>::loaded());
}

}  // namespace
