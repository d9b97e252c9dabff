# Installing vorelint: the programs, their manual pages, a desktop entry with an icon
# drawn by the program itself, the copyright and the changelog, and a Debian package
# made with CPack.
include(GNUInstallDirs)
set(VORELINT_MAINTAINER "vorelint developers <vorelint@users.noreply.codeberg.org>")
# Folders that the installation creates are never writable but by their owner, whatever
# the umask (the package's are made exactly rwxr-xr-x by cmake/package_modes.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A stripped installation (the package's, or cmake --install --strip) also drops the
# compiler's .comment, as Debian's packages do.
function(vorelint_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()
vorelint_install_program(vorelint-shot)

# The modules of videos and of re-plots (src/files/media_module.h), in the programs'
# private folder, where they find them relative to their own; plugins, not libraries of
# the system: no soname, no link in the linker's search path, not executable.
foreach(module vorelint_video vorelint_replot)
  install(TARGETS ${module} LIBRARY DESTINATION ${VORELINT_MEDIA_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
        --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VORELINT_MEDIA_DIR}/$<TARGET_FILE_NAME:${module}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# Manual pages, compressed as Debian installs them (gzip is found with the font).
set(man_pages vorelint-shot.1 vorelint.6)
set(built_man_pages)
foreach(page ${man_pages})
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  # The version and the release date go into the page's footer.
  configure_file(man/${page} ${CMAKE_CURRENT_BINARY_DIR}/man/${page} @ONLY)
  set(built ${CMAKE_CURRENT_BINARY_DIR}/man/gz/${page}.gz)
  add_custom_command(OUTPUT ${built}
    COMMAND ${CMAKE_COMMAND} -E copy man/${page} man/gz/${page}
    COMMAND ${GZIP_PROGRAM} -9nf man/gz/${page}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
  list(APPEND built_man_pages ${built})
  install(FILES ${built} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(vorelint_man_pages ALL DEPENDS ${built_man_pages})

# The icon is the figure of src/icon's key script (VORELINT_ICON_KEYS), drawn by the
# picture tool at build time and cut out and scaled by vorelint-icon.
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
add_custom_command(OUTPUT ${icon_dir}/figure.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND vorelint-shot ${VORELINT_ICON_KEYS} ${icon_dir}/figure.png
  DEPENDS vorelint-shot ${CMAKE_CURRENT_LIST_FILE} VERBATIM)
set(icons)
foreach(size 256 128 64 48 32)
  set(icon ${icon_dir}/${size}x${size}/vorelint.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}
    COMMAND vorelint-icon ${icon_dir}/figure.png ${size} ${icon}
    DEPENDS vorelint-icon ${icon_dir}/figure.png VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vorelint_icons ALL DEPENDS ${icons})

vorelint_install_program(vorelint)
install(FILES desktop/vorelint.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The copyright, and the changelog made from NEWS.md, where Debian keeps them.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DNEWS=${CMAKE_CURRENT_SOURCE_DIR}/NEWS.md -DOUT=${changelog}
    -DPACKAGE=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${VORELINT_MAINTAINER}
    -DEPOCH=${VORELINT_SOURCE_DATE_EPOCH} -DGZIP=${GZIP_PROGRAM}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/changelog.cmake
  DEPENDS NEWS.md cmake/changelog.cmake VERBATIM)
add_custom_target(vorelint_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cmake --build BUILD --target uninstall removes what cmake --install put in place.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/uninstall.cmake VERBATIM)

# The Debian package: cmake --build BUILD --target package, or cpack -G DEB in BUILD.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorelint)
set(CPACK_PACKAGE_VENDOR "vorelint")
set(CPACK_PACKAGE_CONTACT "${VORELINT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "curve-drawing program in 16 VGA colours, in a window or a terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"vorelint draws families of bent rays, one point at a time, on a 640 x 480
screen in the 16 colours of a VGA card, driven by a keyboard panel of
parameters. It shows that screen in a window, full screen on request, or
in a terminal where there is no display. vorelint-shot runs it with
scripted keys and writes the screen to a PNG file, or its drawing to an
animated GIF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# xdg-user-dir finds the pictures folder for screenshots and recordings; without it they
# go to the current folder.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-user-dirs)
set(CPACK_STRIP_FILES ON)
# The only shared objects, the modules of videos and re-plots, are the programs' own, in
# their private folder, where ldconfig has no business.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_LDCONFIG OFF)
# cpack dates the package's files by SOURCE_DATE_EPOCH: the commit's, as everything else.
# Its dependencies come from dpkg-shlibdeps (dpkg-dev), with the versions of the
# libraries the programs were linked with, where cpack finds it when it makes the
# package; else the packages of the libraries that the programs load, without versions,
# and said.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [=[
set(ENV{SOURCE_DATE_EPOCH} @VORELINT_SOURCE_DATE_EPOCH@)
find_program(vorelint_dpkg_shlibdeps dpkg-shlibdeps NO_CMAKE_SYSTEM_PATH)
if(vorelint_dpkg_shlibdeps)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libgcc-s1, libstdc++6, libpng16-16, libgif7, libavcodec59, libavformat59, libswscale6, libavutil57, libcairo2, libsdl2-2.0-0, libx11-6, libtermkey1, libunibilium4")
  message(NOTICE "vorelint: dpkg-shlibdeps (Debian package dpkg-dev) is missing: the package\n"
    "names the libraries it needs without their versions. For versioned ones:\n"
    "  sudo apt-get install --no-install-recommends dpkg-dev\n"
    "and make the package again.")
endif()
]=] @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_modes.cmake)
include(CPack)
