# Install layout: the programs under bin/, the game's content under share/countersteer/, and the
# desktop files, manual pages and the server's service files beside them. Each file belongs to
# the package of the program it serves (components "game" and "server", see Package.cmake).
include(GNUInstallDirs)

set(CS_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/countersteer)
# The installed game finds its content relative to itself, so the whole tree can move.
file(RELATIVE_PATH cs_content_rel /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CS_CONTENT_INSTALL_DIR})
target_compile_definitions(cs_core PRIVATE COUNTERSTEER_INSTALLED_CONTENT_REL="${cs_content_rel}")

set(pkg ${PROJECT_SOURCE_DIR}/packaging)

# Manual pages go in compressed, as Debian expects them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(cs_man_pages countersteer.6 countersteer-server.8)
set(cs_man_outputs)
foreach(page IN LISTS cs_man_pages)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${pkg}/${page} > ${out}
                     DEPENDS ${pkg}/${page} VERBATIM)
  list(APPEND cs_man_outputs ${out})
endforeach()
add_custom_target(cs_man_pages ALL DEPENDS ${cs_man_outputs})

# The game.
install(TARGETS countersteer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CS_CONTENT_INSTALL_DIR} COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/demo/round.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/countersteer/examples COMPONENT game)
install(FILES ${pkg}/org.countersteer.Countersteer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${pkg}/countersteer.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT game)
install(FILES ${pkg}/org.countersteer.Countersteer.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/countersteer.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# The account server, run as a system service.
if(TARGET countersteer-server)
  install(TARGETS countersteer-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/countersteer-server.8.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
  configure_file(${pkg}/countersteer-server.service.in
                 ${CMAKE_CURRENT_BINARY_DIR}/packaging/countersteer-server.service @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/countersteer-server.service
          DESTINATION lib/systemd/system COMPONENT server)
  # /etc for a /usr prefix (the packages); otherwise etc/ under whatever prefix is installed to.
  if(CMAKE_INSTALL_FULL_SYSCONFDIR STREQUAL "/etc")
    set(cs_conf_dir /etc/countersteer)
  else()
    set(cs_conf_dir ${CMAKE_INSTALL_SYSCONFDIR}/countersteer)
  endif()
  install(FILES ${pkg}/server.conf DESTINATION ${cs_conf_dir} COMPONENT server)
endif()
