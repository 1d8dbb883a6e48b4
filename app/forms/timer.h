#pragma once
// Timer: raises Tick (the original's Timer event) every Interval
// milliseconds.
//
// Rules:
// - It ticks only while Enabled is true and Interval is above 0: an interval
//   of 0 stops it even while it is enabled. A new timer is enabled with
//   interval 0, so it does not tick.
// - Every set of Interval, and setting Enabled to true, starts the count
//   anew (also when the value is the one it had); setting Enabled to false
//   stops it. A negative interval raises RuntimeError 380.

#include "forms/component.h"

#include <functional>
#include <memory>

class QTimer;

namespace forms {

class Container;

class Timer : public Component {
 public:
  Timer(Container& parent, Key key);
  ~Timer() override;

  int Interval() const { return interval_; }
  void setInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  /// The original's Timer event (a member may not carry its class's name).
  std::function<void()> Tick;

  struct Indexed {
    std::function<void(int index)> Tick;
  };
  static void bindIndexed(Timer& member, const Indexed& shared, int index) {
    member.Tick = detail::indexed(shared.Tick, index);
  }

  /// True while the timer is counting.
  bool isRunning() const;

 private:
  void restart();
  std::unique_ptr<QTimer> timer_;
  int interval_ = 0;
  bool enabled_ = true;
};

}  // namespace forms
