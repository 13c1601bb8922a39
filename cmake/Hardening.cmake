# The hardening Debian builds its packages with, for every program and the
# window module: fortified C library calls, stack protection, position
# independent executables, and a read-only relocation table bound at start.
# The sanitizer and fuzzing builds instrument the code themselves and go
# without it.
if(DIVAN_SANITIZE OR DIVAN_FUZZ)
  return()
endif()
# The fortified calls need the optimiser: not in Debug.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong
                    -fstack-clash-protection)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(-Wl,-z,relro -Wl,-z,now)
