# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Vonel as a Linux desktop program, and its Debian package:
#   cmake --build build && (cd build && cpack -G DEB)   gives build/vonel_<version>_<arch>.deb

# The program's id on the desktop: the desktop entry's and the AppStream metadata's file
# names, the installed icons' name and the window's desktop file name (Wayland's app id).
set(VONEL_APP_ID io.github.vonel.Vonel)

set(VONEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vonel)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${VONEL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VONEL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/icon_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${VONEL_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${VONEL_DOC_DIR})

# Debian wants the manual page and the changelog compressed, without a time stamp.
find_program(VONEL_GZIP gzip REQUIRED)
set(VONEL_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/compressed)
add_custom_command(
  OUTPUT ${VONEL_COMPRESSED}/vonel.1.gz ${VONEL_COMPRESSED}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/vonel.1 ${VONEL_COMPRESSED}/vonel.1
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${VONEL_COMPRESSED}/changelog
  COMMAND ${VONEL_GZIP} -9nf ${VONEL_COMPRESSED}/vonel.1 ${VONEL_COMPRESSED}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/vonel.1 ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(vonel_compressed_docs ALL
  DEPENDS ${VONEL_COMPRESSED}/vonel.1.gz ${VONEL_COMPRESSED}/changelog.gz)
install(FILES ${VONEL_COMPRESSED}/vonel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VONEL_COMPRESSED}/changelog.gz DESTINATION ${VONEL_DOC_DIR})

# ---------------------------------------------------------------------- Debian package

# ---- To adjust by hand -----------------------------------------------------------------
# Packages the program loads at run time, which dpkg-shlibdeps cannot see in its binary
# (scripts/package-check.sh fails when one is missing): FluidSynth, PulseAudio's client
# library for the stream that rests while nothing sounds and for the microphone, and RtMidi
# for MIDI keyboards. aubio, for listening to a piano through the microphone, is only
# recommended: without it the program works in full, the microphone's menu item disabled.
set(VONEL_DEBIAN_RUNTIME_DEPENDS "libfluidsynth3, libpulse0, librtmidi6")
set(VONEL_DEBIAN_MAINTAINER "The Vonel developers <vonel@users.noreply.github.com>")
# -----------------------------------------------------------------------------------------

set(CPACK_PACKAGE_NAME vonel)
set(CPACK_PACKAGE_VENDOR "The Vonel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vonel.github.io/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn to read piano notes on the grand staff")
# The control file's description is English; its French translation lives in the AppStream
# metadata and the desktop entry, which software centres show to French users.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Vonel teaches pianists to read notes on the grand staff, in the treble and
bass clefs. Click a key of the drawn four-octave piano to see its note on the
staff, read its name in fixed-do solfège and hear it; or start a training
session: Vonel shows notes at a steady rhythm of your choice, and you find
each one on the keyboard before its countdown ends.

Vonel learns from your answers: the notes you find often come up less often,
and your scores are kept from one session to the next. Its window and help
are in French.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VONEL_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VONEL_DEBIAN_RUNTIME_DEPENDS}")
# The General MIDI SoundFont the synthesizer plays; Qt's French for the Yes and No of the
# question at Stop; Arial's metrics for the help text, which was set in Arial.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm, qt6-translations-l10n, fonts-liberation2, libaubio5")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
