# `cpack -G DEB` in a build tree makes the Debian package of what `cmake --install` puts in
# place. Library dependencies come from the linked shared libraries (dpkg-shlibdeps); the
# fonts are looked up at run time through fontconfig, so they are named here.
set(CPACK_PACKAGE_NAME shieldclimb)
set(CPACK_PACKAGE_VENDOR "The Shieldclimb developers")
set(CPACK_PACKAGE_CONTACT "The Shieldclimb developers <shieldclimb@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button castle tower climbing action game")
set(CPACK_PACKAGE_DESCRIPTION
    "A knight climbs the outside of a castle tower on ladders while the enemy at the top of\n"
    "each section fires arrows, barrels and cannonballs at him: hold to climb, release to\n"
    "raise the shield. Night stages end in a prize wheel of skins; an occupy map of castles\n"
    "earns taxes in real time. Plays with mouse, touch, keyboard or a gamepad.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
