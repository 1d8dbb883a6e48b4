# Compares the dynamic symbol table of la7090dll with the exported interface.
set(expected
  EndCapture EndCapture1 FindBoard FindBoard1 ForceTrigger ForceTrigger1 GetBufLenDisp
  GetBufLenFull GetDLLVersion GetRateNS GetTrigStat GetTrigStat1 LAPower PowerOff1
  QVD7050FINDING SetBufLenFull SetClock SetupIO SetupMemConfig StartCapture StartCapture1
  la7090_set_port_io la7090_set_usb_backend prt_dect)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

string(REPLACE "\n" ";" lines "${table}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ ]+)$")
    list(APPEND found ${CMAKE_MATCH_1})
  endif()
endforeach()

list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported: ${found}\nexpected: ${expected}")
endif()
