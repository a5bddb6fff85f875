# `cpack -G DEB` in a build tree makes the Debian package of what `cmake --install` puts in
# place. Library dependencies come from the linked shared libraries (dpkg-shlibdeps); what is
# only opened at run time is named here: the fonts (through fontconfig), the GL and EGL
# front ends that SDL and libepoxy load (the driver itself is the system's), and libcurl,
# which the occupy table pull opens when it first runs.
#
# Packing never builds: cpack (and `make install`) take the tree as it was last built. The
# package test runs beside the other tests, and a build started under them would relink the
# program they are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME shieldclimb)
set(CPACK_PACKAGE_VENDOR "The Shieldclimb developers")
set(CPACK_PACKAGE_CONTACT "The Shieldclimb developers <shieldclimb@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button castle tower climbing action game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A knight climbs the outside of a castle tower on ladders while the enemy at the top of\n"
  "each section fires arrows, barrels and cannonballs at him: hold to climb, release to\n"
  "raise the shield. Night stages end in a prize wheel of skins, and an occupy map of\n"
  "castles earns taxes in real time. Plays with mouse, touch, keyboard or a gamepad.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk, libgl1, libegl1, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
