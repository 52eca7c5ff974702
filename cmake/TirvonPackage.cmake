# The Debian package: `cpack -G DEB` in the build folder packs what
# `cmake --install` installs (the program in bin, its data in
# share/tirvonote, the desktop entry, the MIME types and the icon) under
# /usr. The desktop's caches pick the entry and the types up through dpkg's
# own triggers, so the package needs no maintainer scripts.
set(CPACK_PACKAGE_NAME "tirvonote")
set(CPACK_PACKAGE_VENDOR "Tirvonote")
set(CPACK_PACKAGE_CONTACT "Tirvonote <tirvonote@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Score editor for the Tirvon notation")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Tirvonote writes, lays out, prints and plays scores in the Tirvon notation, "
  "a vertical piano notation in which time runs down the page and pitch runs "
  "across it like the keyboard.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/tirvonote")
# The libraries the program links come from dpkg-shlibdeps where it is
# installed (dpkg-dev), otherwise from this list of Debian 12's packages.
# The XML library is linked statically and needs no package.
find_program(TN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6svg6, libfluidsynth3, "
    "libasound2, libarchive13, zlib1g, libx11-6")
endif()
# The sound font the player's synthesizer plays with, and the desktop's
# mail program of Send as E-mail.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont, xdg-utils")
set(CPACK_GENERATOR "DEB")
include(CPack)
