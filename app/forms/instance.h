#pragma once
// Default instances: the original reaches a window by its class name and
// creates it on first use; unloading destroys it and the next use builds a
// fresh one with its design values.
//
//   forms::Instance<Form2>::get().Combo7->setListIndex(3);  // loads Form2 if needed
//   forms::Instance<Form2>::unload();                        // Unload Form2
//
// get() constructs the form, then loads it (its Load event runs with the
// instance already in place, so the Load handler may use get()); the
// constructor itself must not call get() of its own class. A form unloaded
// by its close box, or by forms::Unload on the instance, is replaced at the
// next get(). Unloading from one of the form's own handlers is safe: the old
// object is deleted only after its handlers have returned. unloadAll()
// (form.h) deletes every default instance at once.

#include "forms/form.h"

#include <memory>
#include <utility>

namespace forms {

template <class T>
class Instance {
 public:
  static T& get() {
    if (form_ && !form_->isLoaded()) retire();
    if (!form_) {
      detail::registerInstanceReset(&reset);
      T* form = form_ = new T();
      forms::Load(*form);  // a Load handler that unloads its form leaves it alive until later
      return *form;
    }
    return *form_;
  }

  /// True while the default instance exists and is loaded.
  static bool loaded() { return form_ && form_->isLoaded(); }

  /// The Unload statement on the default instance; false when a handler
  /// cancelled it. Nothing happens when it is not loaded.
  static bool unload() {
    if (!form_) return true;
    if (!forms::Unload(*form_)) return false;
    retire();
    return true;
  }

 private:
  static void retire() { disposeLater(std::unique_ptr<Form>(std::exchange(form_, nullptr))); }
  static void reset() { delete std::exchange(form_, nullptr); }

  // Never destroyed by a static destructor: the widgets must go before the
  // application object does (see unloadAll).
  static inline T* form_ = nullptr;
};

}  // namespace forms
