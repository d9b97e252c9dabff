# Turns a gzipped PSF1 font file into a C++ array of 256 glyphs of 16 bytes, after
# checking its header.
get_filename_component(dir "${PSF}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${GZIP}" -dc "${FONT}" OUTPUT_FILE "${PSF}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot decompress ${FONT}")
endif()
file(READ "${PSF}" header LIMIT 4 HEX)
string(SUBSTRING "${header}" 0 4 magic)
string(SUBSTRING "${header}" 6 2 height)
if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "10")
  message(FATAL_ERROR "${PSF} is not a PSF1 font of 8x16 glyphs (header ${header})")
endif()
file(READ "${PSF}" glyphs OFFSET 4 LIMIT 4096 HEX)
string(LENGTH "${glyphs}" hex_length)
if(NOT hex_length EQUAL 8192)
  message(FATAL_ERROR "${PSF} holds fewer than 256 glyphs")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs}")
file(WRITE "${OUT}"
  "// Generated at build time from the system console font; do not edit.\n"
  "#include \"screen/font.h\"\n"
  "const unsigned char font_glyphs[256 * 16] = {${bytes}};\n")
