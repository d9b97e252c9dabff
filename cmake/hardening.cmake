# The hardening that Debian builds its packages with (dpkg-buildflags with
# hardening=+all less the arithmetic): fortified libc calls, stack protector and stack
# clash checks, control-flow protection, position-independent executables, read-only
# relocations bound at start-up. None of these flags touches the arithmetic, so the
# pictures stay the same to the pixel.
#
# Off for sanitizer and fuzz builds, whose run-time libraries stand in for the fortified
# functions, and for WebAssembly, where the page's sandbox takes their place and the
# flags do not exist; -DVORELINT_HARDENING=OFF turns it off by hand.
option(VORELINT_HARDENING "Build with the hardening flags of Debian's packages" ON)
if(NOT VORELINT_HARDENING OR VORELINT_FUZZ OR EMSCRIPTEN OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

# Position-independent executables, their code and that of the static libraries they
# link compiled as -fPIE (as Debian's gcc does by default), not as -fPIC: code for a shared
# library would have to allow every global function to be interposed, which stops inlining.
set(executable "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
set(static_library "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>")
add_compile_options($<$<OR:${executable},${static_library}>:-fPIE>)
add_link_options($<${executable}:-pie>)

# glibc fortifies only optimised code: not in Debug builds, nor twice where the flags
# given to cmake already choose a level.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
  -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)
