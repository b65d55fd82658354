# Installation and the Debian package (cpack -G DEB in the build folder).
include(GNUInstallDirs)

# The PNG sizes rendered from the icon's SVG (scripts/render-icons); the window icon uses them too.
set(ZETTO_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS zetto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, loaded on the first sound; the program looks beside itself, then in ../lib/zetto.
install(TARGETS zetto-sound LIBRARY DESTINATION lib/zetto)
add_subdirectory(${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)
# Debian names the folder after the package.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zetto)

set(CPACK_PACKAGE_NAME zetto)
set(CPACK_PACKAGE_VENDOR "The Zetto developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memo tool with a calendar, schedules and reminders (Japanese)")
set(CPACK_PACKAGE_DESCRIPTION "Zetto keeps quick notes in up to thirty tabs, saved on their own, beside a
month calendar with Japanese holidays, rokuyo and a diary, schedules with alarms, daily balloon
messages and a log of the hours the computer was in use. Its user interface is Japanese.")
set(CPACK_PACKAGE_CONTACT "The Zetto developers <zetto@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program links are found by dpkg-shlibdeps; what Qt loads at run time is not:
# the X11 platform plugin. Japanese text needs a CJK font; typing it needs an input method.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ibus-mozc | ibus-anthy | fcitx5-mozc | fcitx5-anthy, fcitx5-frontend-qt6")
include(CPack)
