# The 8 x 16 code page 437 console font is taken from Debian's console-data package at
# build time and compiled into the binary; the font data never lives in this repository.
set(VORELINT_FONT_FILE "/usr/share/consolefonts/default8x16.psf.gz"
    CACHE FILEPATH "PSF1 8x16 code page 437 font (Debian package console-data)")
if(NOT EXISTS "${VORELINT_FONT_FILE}")
  message(FATAL_ERROR
    "The console font ${VORELINT_FONT_FILE} is missing. "
    "Install Debian's console-data package (apt-get install console-data) "
    "or point VORELINT_FONT_FILE at an 8x16 PSF1 font with 256 glyphs.")
endif()
find_program(GZIP_PROGRAM gzip REQUIRED)
set(VORELINT_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_data.cpp")
add_custom_command(
  OUTPUT "${VORELINT_FONT_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DGZIP=${GZIP_PROGRAM} -DFONT=${VORELINT_FONT_FILE}
          -DPSF=${CMAKE_BINARY_DIR}/generated/font.psf -DOUT=${VORELINT_FONT_SOURCE}
          -P "${CMAKE_CURRENT_LIST_DIR}/embed_font.cmake"
  DEPENDS "${VORELINT_FONT_FILE}" "${CMAKE_CURRENT_LIST_DIR}/embed_font.cmake"
  COMMENT "Embedding the console font ${VORELINT_FONT_FILE}"
  VERBATIM)
