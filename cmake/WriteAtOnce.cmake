# Writes a freshly linked file anew in large sequential writes, byte for
# byte, and puts it in place of the linker's. The linker writes its output in
# thousands of small pieces, and the kernel's page cache then holds that file
# in single pages; a program held so starts measurably slower than the same
# bytes written in large pieces (each start maps every page of it one by one),
# as a copy made by cp or by the package manager is. So the program in the
# build folder starts as an installed copy of it does.
#   cmake -DFILE=path -DDD=dd -DCHMOD=chmod -P WriteAtOnce.cmake
set(whole "${FILE}.whole")
execute_process(COMMAND ${DD} if=${FILE} of=${whole} bs=64M status=none COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CHMOD} --reference=${FILE} ${whole} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${whole} ${FILE})
