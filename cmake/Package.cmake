# Debian packages: `countersteer` (the game) and `countersteer-server` (the account server as a
# service). scripts/package builds them; the runtime dependencies come from dpkg-shlibdeps, so
# they name exactly the Debian library packages the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME countersteer)
set(CPACK_PACKAGE_VENDOR "Countersteer team")
set(CPACK_PACKAGE_CONTACT "Countersteer team <team@countersteer.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME countersteer)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Loaded at run time, so no link names them: the UI font from the system's font folder, and
# OpenGL (GLX for a window, EGL for the offscreen driver), which libepoxy opens itself.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
# Certificates for an account server with a public certificate.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "ca-certificates")
# The first line is the package's summary.
set(CPACK_COMPONENT_GAME_DESCRIPTION "car-tuning and drift game
Countersteer is a single-player 3D car-tuning and drift game: buy cars, fit body-kit parts,
wheels, paint and engine upgrades in the garage, and earn coins and experience in timed drift
runs, knocker runs and free training. An optional account server keeps a copy of the profile.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME countersteer-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# openssl makes the first self-signed certificate; adduser the service's system user.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, openssl")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "account and time server for Countersteer
The HTTPS server the Countersteer game talks to for accounts (registration, login, profile
copies) and for the online time and version check, run as a systemd service with its accounts
in SQLite.")
set(cs_server_scripts ${CMAKE_CURRENT_BINARY_DIR}/packaging/server-deb)
file(MAKE_DIRECTORY ${cs_server_scripts})
foreach(script postinst prerm postrm conffiles)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/server.${script} ${cs_server_scripts}/${script}
                 COPYONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                 GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
file(CHMOD ${cs_server_scripts}/conffiles PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${cs_server_scripts}/postinst ${cs_server_scripts}/prerm ${cs_server_scripts}/postrm
    ${cs_server_scripts}/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
