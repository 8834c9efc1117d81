# Installation (FHS/XDG layout) and the Debian packages: `velk` for players, `velk-config` for the
# people who run the configuration server.
include(GNUInstallDirs)

set(velk_pkg_dir ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(velk_data_dir ${CMAKE_INSTALL_DATADIR}/velk)
# Debian keeps games in /usr/games (`make deb` sets games); elsewhere bin/. Either way the data is
# in ../share/velk beside it.
set(VELK_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Folder under the prefix for the velk executable")

install(TARGETS velk RUNTIME DESTINATION ${VELK_INSTALL_GAMESDIR} COMPONENT game)
# The game finds its data at ../share/velk relative to bin/ (see Resources).
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${velk_data_dir} COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated-assets/ DESTINATION ${velk_data_dir}/generated-assets
  COMPONENT game PATTERN "bg*.wav" EXCLUDE)

# The menu entry names the installed executable by its full path: /usr/games is not on every PATH,
# and the prefix is known only when installing (`cmake --install --prefix`).
install(CODE "
  set(VELK_EXEC \"\${CMAKE_INSTALL_PREFIX}/${VELK_INSTALL_GAMESDIR}/velk\")
  configure_file(\"${velk_pkg_dir}/velk.desktop\" \"${CMAKE_BINARY_DIR}/packaging/velk.desktop\" @ONLY)
" COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/velk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
foreach(size 48 128 256)
  install(FILES ${velk_pkg_dir}/icons/velk-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velk.png COMPONENT game)
endforeach()
install(FILES ${velk_pkg_dir}/icons/velk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  COMPONENT game)

configure_file(${velk_pkg_dir}/io.github.velk.velk.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/io.github.velk.velk.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/io.github.velk.velk.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# The man page is written from the game's own --help text.
set(velk_man ${CMAKE_BINARY_DIR}/packaging/velk.6)
add_custom_command(OUTPUT ${velk_man}.gz
  COMMAND ${velk_pkg_dir}/make-manpage $<TARGET_FILE:velk> ${PROJECT_VERSION} ${velk_man}
  COMMAND gzip -9nf ${velk_man}
  DEPENDS velk ${velk_pkg_dir}/make-manpage
  COMMENT "Writing the man page from velk --help")
add_custom_target(velk_manpage ALL DEPENDS ${velk_man}.gz)
install(FILES ${velk_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

if(TARGET velk-config)
  set(CPACK_COMPONENTS_ALL game config)
else()
  set(CPACK_COMPONENTS_ALL game)
endif()
# Debian wants a copyright file and a compressed changelog in each package's doc folder.
set(velk_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
string(TIMESTAMP velk_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${velk_changelog}
  "velk (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n  * Release ${PROJECT_VERSION}.\n\n"
  " -- velk developers <velk@example.org>  ${velk_changelog_date}\n")
add_custom_command(OUTPUT ${velk_changelog}.gz
  COMMAND gzip -9nkf ${velk_changelog}
  DEPENDS ${velk_changelog})
add_custom_target(velk_changelog ALL DEPENDS ${velk_changelog}.gz)
foreach(comp ${CPACK_COMPONENTS_ALL})
  if(comp STREQUAL "game")
    set(pkg velk)
  else()
    set(pkg velk-config)
  endif()
  install(FILES ${velk_pkg_dir}/copyright ${velk_changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${comp})
endforeach()

# Everything an installation needs, so `make install` and `make deb` build only that.
add_custom_target(velk_install_parts)
add_dependencies(velk_install_parts velk velk_sounds velk_manpage velk_changelog)
if(TARGET velk-config)
  install(TARGETS velk-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT config)
  add_dependencies(velk_install_parts velk-config)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "velk developers")
set(CPACK_PACKAGE_CONTACT "velk developers <velk@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME velk)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_COMPONENT_GAME_DESCRIPTION "tile-connecting puzzle game
Touch two tiles with the same picture: if a path of at most two turns joins
them through empty cells or around the edge of the board, both tiles vanish.
Clear the board before the countdown runs out. Three play styles and four
difficulty modes each keep their own stored game.")
set(CPACK_DEBIAN_CONFIG_PACKAGE_NAME velk-config)
set(CPACK_DEBIAN_CONFIG_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_CONFIG_DESCRIPTION "configuration-server tool for the velk game
Makes key pairs, seals and opens the enciphered configuration envelopes the
game fetches, and serves an envelope over HTTPS for development.")
include(CPack)
