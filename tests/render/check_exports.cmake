# Fails unless the library's dynamic symbol table defines exactly the entry
# points of out7090.h: the six of the logic analyzer, the oscilloscope
# component's and its three test hooks.  Run as: cmake -DNM=... -DLIBRARY=... -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" lines "${out}")
set(names)
foreach(line ${lines})
  string(STRIP "${line}" name)
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected DrawLa GetVbarData SearchVdata statedraw vc_loaddata vc_savedata
  FindHardware FindPort PowerOn PowerOff capture EndCapture GetTrigStat ForceTrigger TestAd
  buffer2display DrawXY Drawzoom Grid Filter linedraw linedrawlogic SetPixeltest
  out7090_set_usb_backend out7090_set_port_io out7090_set_tick)
list(SORT expected)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exported: ${names}\nexpected: ${expected}")
endif()
message(STATUS "exports: ${names}")
