/*
 * Turns the timeouts of an owned QTimer into Tick. Both setters store their value and leave it to
 * restart to start or stop the QTimer.
 */
#include "forms/timer.h"

#include <QTimer>

namespace forms {

Timer::Timer(Container& parent, Key key) : Component(parent.form(), std::move(key)), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { raise(Tick); });
}

Timer::~Timer() = default;

void Timer::setInterval(int milliseconds) {
  if (milliseconds < 0) throw RuntimeError(ErrInvalidValue);
  interval_ = milliseconds;
  restart();
}

void Timer::setEnabled(bool enabled) {
  enabled_ = enabled;
  restart();
}

void Timer::restart() {
  // An interval of 0 must not reach start, since QTimer would then fire on every pass of the event
  // loop.
  if (enabled_ && interval_ > 0) timer_->start(interval_);
  else timer_->stop();
}

bool Timer::isRunning() const { return timer_->isActive(); }

}  // namespace forms
