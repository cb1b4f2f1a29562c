# Debian package of the program: `cpack -G DEB` in the build tree (after a
# Release build) gives sevrinto_3.3.0_<arch>.deb, installed with
# `apt install ./sevrinto_3.3.0_<arch>.deb` and removed with `apt remove sevrinto`.

set(CPACK_PACKAGE_NAME sevrinto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sevrinto")
set(CPACK_PACKAGE_CONTACT "Sevrinto <iletisim@sevrinto.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Virtual saz (Turkish long-necked lute)")
set(CPACK_PACKAGE_DESCRIPTION
  "Fourteen note buttons play saz notes with the mouse or the keyboard. Performances are
recorded as note lists with their pauses, played back, edited, saved as *.znl files and
exported as text.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.sevrinto.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (Qt, SDL2, ...) come from dpkg-shlibdeps;
# the plugins, libraries and data it loads at run time are named here (the
# sound libraries are opened when their backends are first used, libsndfile
# when a sound file is first written).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, libqt6svg6, libpipewire-0.3-0, libpulse0, libasound2, libsdl2-2.0-0, libsndfile1, libzip4, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils, shared-mime-info, desktop-file-utils")

# Maintainer scripts that refresh the desktop, MIME and icon caches. Debian's
# triggers do this as well where the tools' packages are installed; the
# scripts keep other dpkg-based systems right and never fail the install.
set(_sev_debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian-scripts)
set(_sev_refresh [=[
if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database /usr/share/mime || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q /usr/share/applications || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f /usr/share/icons/hicolor/index.theme ]; then
    gtk-update-icon-cache -q -t -f /usr/share/icons/hicolor || true
fi
]=])
file(WRITE ${_sev_debian_dir}/in/postinst "#!/bin/sh
set -e
case \"$1\" in
    configure)
${_sev_refresh}        ;;
esac
exit 0
")
file(WRITE ${_sev_debian_dir}/in/postrm "#!/bin/sh
set -e
case \"$1\" in
    remove|purge)
${_sev_refresh}        ;;
esac
exit 0
")
file(COPY ${_sev_debian_dir}/in/postinst ${_sev_debian_dir}/in/postrm
     DESTINATION ${_sev_debian_dir}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_sev_debian_dir}/postinst ${_sev_debian_dir}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
