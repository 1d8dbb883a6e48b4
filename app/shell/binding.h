#pragma once
// The functions the program uses of its two libraries, each bound by library
// file name and function name at its first call; nothing is loaded before.
// The program never links the libraries: the pointer types come from their
// public headers, so a call reads like a call of the library itself:
//
//   la7090dll::FindBoard1(0x3BC, s.DevPara.data(), s.LAPorts.data(), 0, s.FindPara.data(), 0, s.OSType);
//
// A library is looked for in the program's own folder, then in the library
// folder of an installation beside it (<program folder>/../lib). A library or
// a function that cannot be found shows a message naming it and ends the
// program.

#include "la7090dll.h"
#include "out7090.h"

#include <QString>

#include <utility>

namespace binding {

// The file `file` in the program folder `programFolder` or in the library
// folder of an installation beside it; empty when neither has it.
QString locateLibrary(const QString& programFolder, const QString& file);

// The address of `function` in the library file `file`, loading the library
// at its first use (RTLD_NOW | RTLD_LOCAL). Ends the program with a message
// naming what is missing when the library or the function cannot be had.
void* resolve(const char* file, const char* function);

// One function of a library; F is its pointer type.
template <class F>
class LibraryFunction;

template <class R, class... A>
class LibraryFunction<R (*)(A...)> {
 public:
  using Pointer = R (*)(A...);

  constexpr LibraryFunction(const char* file, const char* name) : file_(file), name_(name) {}
  LibraryFunction(const LibraryFunction&) = delete;
  LibraryFunction& operator=(const LibraryFunction&) = delete;

  R operator()(A... args) const { return pointer()(args...); }

  Pointer pointer() const {
    if (!bound_) bound_ = reinterpret_cast<Pointer>(resolve(file_, name_));
    return bound_;
  }
  const char* name() const { return name_; }

  // Test seam: later calls go to `replacement` (nullptr: bound by name again
  // at the next call). Returns the function that was in force, to put back.
  Pointer replace(Pointer replacement) { return std::exchange(bound_, replacement); }

 private:
  const char* file_;
  const char* name_;
  mutable Pointer bound_ = nullptr;
};

}  // namespace binding

#define O7090_LIBRARY_FUNCTION(file, function) \
  inline constinit ::binding::LibraryFunction<decltype(&::function)> function { file, #function }

// The acquisition driver.
namespace la7090dll {
inline constexpr char File[] = "libla7090dll.so";
O7090_LIBRARY_FUNCTION(File, FindBoard1);
O7090_LIBRARY_FUNCTION(File, StartCapture1);
O7090_LIBRARY_FUNCTION(File, GetTrigStat1);
O7090_LIBRARY_FUNCTION(File, ForceTrigger1);
O7090_LIBRARY_FUNCTION(File, EndCapture1);
O7090_LIBRARY_FUNCTION(File, PowerOff1);
}  // namespace la7090dll

// The rendering and capture-data library.
namespace out7090 {
inline constexpr char File[] = "libout7090.so";
O7090_LIBRARY_FUNCTION(File, DrawLa);
O7090_LIBRARY_FUNCTION(File, statedraw);
O7090_LIBRARY_FUNCTION(File, GetVbarData);
O7090_LIBRARY_FUNCTION(File, SearchVdata);
O7090_LIBRARY_FUNCTION(File, vc_savedata);
O7090_LIBRARY_FUNCTION(File, vc_loaddata);
}  // namespace out7090

#undef O7090_LIBRARY_FUNCTION
