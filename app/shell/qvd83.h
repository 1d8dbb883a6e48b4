#pragma once
// The main window: the program's frame and start-up object. It holds the
// menu bar, the toolbar Toolbar1 with the acquisition buttons and parameter
// boxes, the status bar, the common dialog of the file commands, the three
// timers, and the area in which the timing windows live as child windows.
//
// Loading it runs the whole start-up (MDIForm_Load, startup.cpp), and
// "&Reset" runs it again. While the start-up runs, the timers, the toolbar
// and "&Reset" do nothing.

#include "forms/forms.h"

#include <memory>
#include <vector>

class form1;

class Qvd83 : public forms::MdiForm {
 public:
  Qvd83();
  ~Qvd83() override;

  // ---- Start-up, shutdown, reset, timers -------------------------------------
  void MDIForm_Load();
  void MDIForm_Unload(int& cancel);
  void fileexit_Click();
  void menureset_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();
  void Toolbar1_ButtonClick(forms::ToolbarButton& button);
  // "Autoset" (autoset.cpp): presets the acquisition for an automatic capture
  // on the trigger input and ends any running acquisition as "stop" does.
  void Autoset0();
  void MDIForm_QueryUnload(int& cancel, int unloadMode);

  // ---- File menu: data files, text export, settings files (data_files.cpp, file_menus.cpp)
  void mnuFileOpen_Click();
  void mnuLoaddata_Click(int index);
  void mnuFileSaveAs_Click();
  void menutime_Click(int index);
  void mnuSaveTxtCh_Click(int index);
  void Savetxt(const QString& fileName, int index);
  void mnuSaveSetting_Click();
  void mnuLoadSetting_Click();
  void mnuLoaddefaultSetting_Click();
  void mnuAutoSaveSetting_Click();

  // ---- Toolbar parameter boxes and scroll bars (setup/toolbar_params.cpp) ----
  // The clicks of the value boxes Text1, Text3, Text4, Text5 and Text7.
  void ValueBox_Click();
  void VScroll1_Change();
  void VScroll3_Change();
  void VScroll4_Change();
  void VScroll5_Change();
  void VScroll6_Change();
  void Text6_Change(int index);

  // ---- View and Timing menus (display/menus.cpp) ----------------------------
  void Parameter_window_Click();
  // Shows the parameter window, laid out for the model, exactly while
  // "&Parameters window" is ticked; the argument is not used.
  void Parameter_window1(int unused);
  void munTiming_Click(int index);
  void munsTATEview_Click();
  void timingpersistence_Click();
  void refreshscreen_Click();
  void displaytime_Click();
  void displaysample_Click();
  void displayFrequency_Click();
  void mnuInternal_Click(int index);
  void mnurising_Click(int index);
  void data2timing_Click();
  void data2timingbyauto_Click();
  void viewtoolbar_Click();
  void mnuViewStatusBar_Click();
  void viewcolorname_Click();

  // ---- Print, Excel, Window and Help menus (output/output_menus.cpp; the
  //      help page and the web page in qvd83.cpp) --------------------------------
  // Captures the screen (index 0) or timing window index - 2 into the print
  // window and shows the preview; a failing capture leaves the picture held
  // before.
  void mnuPrintOut_Click(int index);
  void fileprintsetup_Click();
  void mnuExcel_Click();
  void windowCascade_Click();
  void windowTileHorizontal_Click();
  void windowTileVertical_Click();
  void windowArrangeIcons_Click();
  void Help_Topics_Click();
  void About_qvd_Click();
  void Tarvinwebsite_Click();
  // Shows the service window testhardware; no menu calls it.
  void ShowHardwareTest();

  // ---- Openers of the set-up windows ----------------------------------------
  // "Tr&igger" (setup/trig_opener.cpp).
  void mnutrigger_Click();
  // "Group edit", also the "Group edit" buttons of the search, channel and
  // trigger windows; "Search D63-D0 data"; "Channel/State/Timing setup"
  // (display/group_openers.cpp).
  void munsTATE_Click();
  void mnuSearch_Click();
  void munsTATETIMING_Click();

  // True while MDIForm_Load runs.
  bool startupRunning() const { return startupRunning_; }
  // True from the main window's QueryUnload on: the program is ending, and
  // the timing windows unloaded with it keep their Timing-menu ticks, which
  // the exit write stores.
  bool closing() const { return closing_; }


  // Menu items and toolbar controls are created in display order by
  // designMenus and designToolbar.

  // ---- File ---------------------------------------------------------------
  forms::MenuItem* menufile = nullptr;
  forms::MenuItem* mnuFileOpen = nullptr;
  forms::MenuItem* mnuLoaddataoption = nullptr;
  forms::ControlArray<forms::MenuItem> mnuLoaddata{"mnuLoaddata"};
  forms::MenuItem* mnuFileBar0 = nullptr;
  forms::MenuItem* mnuFileSave = nullptr;
  forms::MenuItem* mnuFileSaveAs = nullptr;
  forms::MenuItem* mnuFileSaveafter = nullptr;
  forms::ControlArray<forms::MenuItem> menutime{"menutime"};
  forms::MenuItem* mnuFileBar1 = nullptr;
  forms::MenuItem* mnuExcel = nullptr;
  forms::MenuItem* mnuSaveTxt = nullptr;
  forms::ControlArray<forms::MenuItem> mnuSaveTxtCh{"mnuSaveTxtCh"};
  forms::MenuItem* mnuFileexcel = nullptr;
  forms::MenuItem* mnuLoadSetting = nullptr;
  forms::MenuItem* mnuLoaddefaultSetting = nullptr;
  forms::MenuItem* mnuSaveSetting = nullptr;
  forms::MenuItem* mnuAutoSaveSetting = nullptr;
  forms::MenuItem* mnuFileBar2 = nullptr;
  forms::MenuItem* mnuFilePrint = nullptr;
  // Index 0 the screen, 2 to 11 the timing windows 0 to 9; there is no 1.
  forms::ControlArray<forms::MenuItem> mnuPrintOut{"mnuPrintOut"};
  forms::MenuItem* fileprintsetup = nullptr;
  forms::MenuItem* fileblank2 = nullptr;
  forms::MenuItem* fileexit = nullptr;

  // ---- View ---------------------------------------------------------------
  forms::MenuItem* menuview = nullptr;
  forms::MenuItem* viewcolorname = nullptr;
  forms::MenuItem* viewblank0 = nullptr;
  forms::MenuItem* Parameter_window = nullptr;
  forms::MenuItem* viewblank1 = nullptr;
  forms::MenuItem* viewtoolbar = nullptr;
  forms::MenuItem* mnuViewStatusBar = nullptr;
  forms::MenuItem* viewblank2 = nullptr;
  forms::MenuItem* viewsampletime = nullptr;
  forms::MenuItem* displaytime = nullptr;
  forms::MenuItem* displaysample = nullptr;
  forms::MenuItem* displayFrequency = nullptr;
  forms::MenuItem* viewblank3 = nullptr;
  forms::MenuItem* mnuSearch = nullptr;
  forms::MenuItem* viewblank4 = nullptr;
  forms::MenuItem* munsTATE = nullptr;
  forms::MenuItem* munsTATETIMING = nullptr;
  forms::MenuItem* munsTATEview = nullptr;

  // ---- Timing -------------------------------------------------------------
  forms::MenuItem* menutiming = nullptr;
  forms::MenuItem* Clocksource = nullptr;
  forms::ControlArray<forms::MenuItem> mnuInternal{"mnuInternal"};  // 0 internal, 1 external
  forms::ControlArray<forms::MenuItem> mnurising{"mnurising"};      // under mnuInternal(1); 3 is "&LVDS0"
  forms::MenuItem* timingblank00 = nullptr;
  forms::MenuItem* data2timing = nullptr;
  forms::MenuItem* data2timingbyauto = nullptr;
  forms::MenuItem* timingblank0 = nullptr;
  // Item w ticked: timing window w is shown.
  forms::ControlArray<forms::MenuItem> munTiming{"munTiming"};
  forms::MenuItem* mnutimingBar0 = nullptr;
  forms::MenuItem* timingpersistence = nullptr;
  forms::MenuItem* refreshscreen = nullptr;
  forms::MenuItem* timingblank4 = nullptr;

  // ---- Commands on the menu bar, Window, Help -----------------------------
  forms::MenuItem* menureset = nullptr;
  forms::MenuItem* mnutrigger = nullptr;
  forms::MenuItem* menuwindow = nullptr;
  forms::MenuItem* Tile_windows = nullptr;
  forms::MenuItem* windowCascade = nullptr;
  forms::MenuItem* windowTileHorizontal = nullptr;
  forms::MenuItem* windowTileVertical = nullptr;
  forms::MenuItem* windowArrangeIcons = nullptr;
  forms::MenuItem* menuhelp = nullptr;
  forms::MenuItem* Help_Topics = nullptr;
  forms::MenuItem* helpblank1 = nullptr;
  forms::MenuItem* About_qvd = nullptr;
  forms::MenuItem* Tarvinwebsite = nullptr;

  // ---- Toolbar ------------------------------------------------------------
  forms::Toolbar* Toolbar1 = new forms::Toolbar(*this, "Toolbar1");
  forms::TextBox* Text1 = nullptr;  // threshold of board 1
  forms::ScrollBar* VScroll1 = nullptr;
  forms::TextBox* Text3 = nullptr;  // capture mode
  forms::ScrollBar* VScroll3 = nullptr;
  forms::TextBox* Text4 = nullptr;  // memory size
  forms::ScrollBar* VScroll4 = nullptr;
  forms::TextBox* Text5 = nullptr;  // sample rate
  forms::ScrollBar* VScroll5 = nullptr;
  forms::ControlArray<forms::TextBox> Text6{"Text6"};  // byte i of trigger word 0; 3 leftmost
  forms::TextBox* Text7 = nullptr;                     // AND/OR of level 0
  forms::ScrollBar* VScroll6 = nullptr;
  forms::TextBox* Text21 = nullptr;  // acquisition status
  forms::TextBox* Text22 = nullptr;  // acquisition count

  forms::StatusBar* sbStatusBar = new forms::StatusBar(*this, "sbStatusBar");
  forms::CommonDialog* CommonDialog1 = new forms::CommonDialog(*this, "CommonDialog1");
  forms::Timer* Timer1 = new forms::Timer(*this, "Timer1");  // one redraw 3 s after the start-up
  forms::Timer* Timer2 = new forms::Timer(*this, "Timer2");  // one redraw 30 s after the start-up
  forms::Timer* Timer3 = new forms::Timer(*this, "Timer3");  // the auto-trigger time-out

 private:
  void designMenus();
  void designToolbar();
  void connectHandlers();
  void connectFileMenus();
  // The common dialog's file request; false when cancelled.
  bool chooseFile(bool save, const QString& title, const QString& filter, const QString& name = {});
  void connectParameterHandlers();  // setup/toolbar_params.cpp
  void connectViewHandlers();       // display/menus.cpp
  void connectOutputMenus();        // output/output_menus.cpp

  // Steps of the start-up (startup.cpp).
  void showTriggerWordZero();
  std::int32_t askModel();
  void fitMenusToModel();
  void createTimingWindows();
  void initialiseTimingWindows();
  void setTimingWindowDefaults();
  void takeDesignColors();
  void setParameterDefaults();
  void applyChannelModeRates();
  void showTimingWindows();
  void bringViewsUpToDate();
  void startTimers();

  // Autoset's zero-level and scale adjustment of trigger input `input`.
  void AutosetScaleStep(int input);

  // The current timing windows, TimingWin(0) onward; a new start-up deletes them.
  std::vector<std::unique_ptr<form1>> timingWindows_;
  bool startupRunning_ = false;
  bool closing_ = false;
};

// The maker's web page, opened by "&Tarvin website".
inline constexpr char MakerWebAddress[] = "http://www.tarvin.com.tw/";
