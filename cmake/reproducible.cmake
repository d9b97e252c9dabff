# Reproducible builds: the same commit gives the same bytes in any folder, at any time.
#
# VORELINT_SOURCE_DATE_EPOCH is the one time that goes into what is built (the dates of
# the manual pages and of the changelog, the times of the files in the Debian package):
# SOURCE_DATE_EPOCH where the environment sets it, else the time of the last commit, else
# (a source tree without git) the time of NEWS.md.
find_package(Git QUIET)
set(VORELINT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(VORELINT_SOURCE_DATE_EPOCH STREQUAL "" AND GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE VORELINT_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A new commit or checkout configures again, so that the dates follow it.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path logs/HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE head_log
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(head_log AND EXISTS "${head_log}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
  endif()
endif()
if(NOT VORELINT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  file(TIMESTAMP ${CMAKE_SOURCE_DIR}/NEWS.md VORELINT_SOURCE_DATE_EPOCH "%s" UTC)
endif()

# The release date in the forms that the manual pages and the changelog write it.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${VORELINT_SOURCE_DATE_EPOCH})
string(TIMESTAMP VORELINT_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

# No build folder in the programs: file names in debug information and in __FILE__ are
# written relative to the source and build folders, as "." (the build folder's map comes
# last, so it wins where the build folder lies inside the source folder).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
