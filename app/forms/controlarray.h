#pragma once
// ControlArray<T>: the original's control array, members of one kind under
// one name, found by index (holes allowed: 0 and 2..11), with one handler
// per event for all members that receives the member's index first:
//
//   forms::ControlArray<forms::TextBox> Text1{"Text1"};
//   ...
//   for (int i = 0; i < 70; ++i) Text1.Load(*this, i);
//   Text1.Change = [this](int i) { Text1_Change(i); };
//
// The shared handlers are members of the array (T::Indexed); assigning one
// later reaches the members already loaded. The members belong to their form
// like any control; declare the array as a member of that form (it must not
// outlive the form). Text1(i) of a missing member raises RuntimeError 340,
// find(i) returns null instead.

#include "forms/component.h"
#include "forms/runtime.h"

#include <map>
#include <utility>

namespace forms {

template <class T>
class ControlArray : public T::Indexed {
 public:
  explicit ControlArray(QString name) : name_(std::move(name)) {}
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  const QString& Name() const { return name_; }

  /// Creates member `index` in `parent` (a container, or for menu items the
  /// parent item or form); `args` follow the key in T's constructor.
  template <class Parent, class... Args>
  T& Load(Parent& parent, int index, Args&&... args) {
    if (index < 0) throw RuntimeError(ErrControlArrayElement);
    if (members_.count(index)) throw RuntimeError(ErrAlreadyLoaded);
    T* member = new T(parent, Key(name_, index), std::forward<Args>(args)...);
    T::bindIndexed(*member, *this, index);
    members_[index] = member;
    return *member;
  }

  /// Deletes member `index` (nothing when it is not there).
  void Unload(int index) {
    const auto it = members_.find(index);
    if (it == members_.end()) return;
    T* member = it->second;
    members_.erase(it);
    delete member;
  }

  T& operator()(int index) const {
    T* member = find(index);
    if (!member) throw RuntimeError(ErrControlArrayElement);
    return *member;
  }
  T* find(int index) const {
    const auto it = members_.find(index);
    return it == members_.end() ? nullptr : it->second;
  }
  bool exists(int index) const { return members_.count(index) != 0; }
  int Count() const { return static_cast<int>(members_.size()); }
  /// Lowest and highest index; -1 when empty.
  int LBound() const { return members_.empty() ? -1 : members_.begin()->first; }
  int UBound() const { return members_.empty() ? -1 : members_.rbegin()->first; }

  /// Members by ascending index, as (index, T*) pairs.
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }

 private:
  QString name_;
  std::map<int, T*> members_;
};

}  // namespace forms
