# Fuzz targets (libFuzzer), built only with clang and -DVORELINT_FUZZ=ON, in a build of
# their own:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVORELINT_FUZZ=ON \
#     -DVORELINT_TESTS=OFF -DVORELINT_BENCH=OFF
#   cmake --build build-fuzz --target vorelint_fuzz
# Every target of the project is then compiled with coverage for the fuzzer and with
# AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets link libFuzzer.
option(VORELINT_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(NOT VORELINT_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VORELINT_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

set(vorelint_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
# The targets of the top folder and of every folder below it (the layers and the faces).
function(vorelint_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    vorelint_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
vorelint_targets_below(${CMAKE_CURRENT_SOURCE_DIR} project_targets)
foreach(target ${project_targets})
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link ${vorelint_sanitizers})
  endif()
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE ${vorelint_sanitizers})
  endif()
endforeach()

add_custom_target(vorelint_fuzz)
function(vorelint_fuzz_target name library)
  add_executable(fuzz_${name} fuzz/${name}_fuzz.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${library})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${vorelint_sanitizers})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${vorelint_sanitizers})
  add_dependencies(vorelint_fuzz fuzz_${name})
endfunction()

# The program's targets link the memory face only; the terminal decoder's, the
# decoder alone.
vorelint_fuzz_target(key_stream "vorelint_core;vorelint_memory")
vorelint_fuzz_target(key_script vorelint_shot_lib)
vorelint_fuzz_target(terminal_keys vorelint_terminal_keys)
vorelint_fuzz_target(picture_file vorelint_files)
