# The C++ runtime symbols the window module takes from the reader: those it
# calls and does not define (its C library calls carry their version), as a
# dynamic list for the reader to export and a linker script that pulls them
# out of the runtime's archives. Files are rewritten only when they change.
#   cmake -DMODULE=divan-window.so -DNM=nm -DOUT=prefix -P RuntimeExports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
                OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${undefined}")
set(symbols "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *U (_Z[^@ ]*|__cxa_[^@ ]*|__gxx_[^@ ]*)$")
    list(APPEND symbols ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT symbols)
list(JOIN symbols ";\n  " list)
list(JOIN symbols "\n  " externs)
foreach(pair "list|{\n  ${list};\n};\n" "ld|EXTERN(\n  ${externs}\n)\n")
  string(FIND "${pair}" "|" bar)
  string(SUBSTRING "${pair}" 0 ${bar} suffix)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${pair}" ${bar} -1 text)
  set(old "")
  if(EXISTS ${OUT}.${suffix})
    file(READ ${OUT}.${suffix} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${OUT}.${suffix} "${text}")
  endif()
endforeach()
