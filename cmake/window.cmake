# The window: the SDL2 backend that shows the screen on a desktop, and the vorelint
# program that runs in it.
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)  # the faults of an X display, which SDL leaves to Xlib

target_sources(vorelint_platform PRIVATE
  src/platform/window_backend.cpp
  src/platform/window_keys.cpp
  src/platform/window_frame.cpp
  src/platform/window_speed.cpp
  src/platform/window_x11.cpp
  src/platform/ansi_screen.cpp)
target_link_libraries(vorelint_platform PRIVATE SDL2::SDL2 X11::X11)

add_executable(vorelint src/main.cpp)
target_link_libraries(vorelint PRIVATE vorelint_core)
target_compile_definitions(vorelint PRIVATE VORELINT_VERSION="${PROJECT_VERSION}")
