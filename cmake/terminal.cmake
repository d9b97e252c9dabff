# The terminal backend: the screen drawn with libchafa (pixels or coloured symbols), the
# keys decoded with libtermkey, the terminal's type read from terminfo with unibilium
# (which libtermkey itself uses).
find_package(PkgConfig REQUIRED)
pkg_check_modules(chafa REQUIRED IMPORTED_TARGET chafa)
pkg_check_modules(termkey REQUIRED IMPORTED_TARGET termkey)
pkg_check_modules(unibilium REQUIRED IMPORTED_TARGET unibilium)

target_sources(vorelint_platform PRIVATE
  src/platform/terminal_backend.cpp
  src/platform/terminal_session.cpp
  src/platform/terminal_picture.cpp
  src/platform/terminal_pace.cpp
  src/platform/terminal_keys.cpp
  src/platform/terminal_sequences.cpp
  src/platform/terminal_type.cpp)
# The text screen as ANSI text, shared with the window's closing screen.
get_target_property(platform_sources vorelint_platform SOURCES)
if(NOT "src/platform/ansi_screen.cpp" IN_LIST platform_sources)
  target_sources(vorelint_platform PRIVATE src/platform/ansi_screen.cpp)
endif()
target_link_libraries(vorelint_platform PRIVATE PkgConfig::chafa PkgConfig::termkey
  PkgConfig::unibilium)
