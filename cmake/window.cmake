# The window: the SDL2 backend that shows the screen on a desktop, and the vorelint
# program that runs in it.
find_package(SDL2 REQUIRED)

target_sources(vorelint_platform PRIVATE
  src/platform/window_backend.cpp
  src/platform/window_keys.cpp
  src/platform/window_frame.cpp
  src/platform/window_speed.cpp
  src/platform/ansi_screen.cpp)
target_link_libraries(vorelint_platform PRIVATE SDL2::SDL2)

add_executable(vorelint src/main.cpp)
target_link_libraries(vorelint PRIVATE vorelint_core)
target_compile_definitions(vorelint PRIVATE VORELINT_VERSION="${PROJECT_VERSION}")
