# make deb, make zip: what a sysop installs. On Linux a Debian package of
# both programs, both manual pages and the documentation of
# /usr/share/doc/kestral (kestral_<version>_amd64.deb); from the Windows
# cross-build a zip of the two .exe files, the Windows README and the manual
# as text, and a sample KESTRAL.CFG (kestral-<version>-win64.zip).
set(CPACK_PACKAGE_NAME kestral)
set(CPACK_PACKAGE_VENDOR "kestral")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mail-traffic bulletins for Wildcat! BBS systems")
set(CPACK_PACKAGE_CONTACT "kestral maintainers <kestral@example.org>")
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)

set(CPACK_STRIP_FILES ON)

if(WIN32)
    # The Windows README and the manual as text in code page 437 with DOS
    # line ends, for TYPE, EDIT and Notepad (cmake/windows_text.cmake).
    find_program(KESTRAL_GROFF groff REQUIRED)
    find_program(KESTRAL_ICONV iconv REQUIRED)
    set(KESTRAL_TEXT_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/windows_text.cmake)
    set(KESTRAL_TEXT_ARGS -D SOURCE_DIR=${CMAKE_SOURCE_DIR} -D VERSION=${PROJECT_VERSION}
        -D ICONV=${KESTRAL_ICONV} -D GROFF=${KESTRAL_GROFF})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/README.TXT
        COMMAND ${CMAKE_COMMAND} -D KIND=readme -D OUT=${CMAKE_BINARY_DIR}/README.TXT
            ${KESTRAL_TEXT_ARGS} -P ${KESTRAL_TEXT_SCRIPT}
        DEPENDS ${CMAKE_SOURCE_DIR}/docs/README-windows.md ${CMAKE_SOURCE_DIR}/README.md
            ${KESTRAL_TEXT_SCRIPT}
        COMMENT "README.TXT: the Windows README in code page 437")
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/KESTRAL.TXT
        COMMAND ${CMAKE_COMMAND} -D KIND=manual -D OUT=${CMAKE_BINARY_DIR}/KESTRAL.TXT
            ${KESTRAL_TEXT_ARGS} -P ${KESTRAL_TEXT_SCRIPT}
        DEPENDS ${CMAKE_SOURCE_DIR}/man/kestral.1 ${KESTRAL_TEXT_SCRIPT}
        COMMENT "KESTRAL.TXT: the manual in code page 437")
    add_custom_target(windows_texts ALL
        DEPENDS ${CMAKE_BINARY_DIR}/README.TXT ${CMAKE_BINARY_DIR}/KESTRAL.TXT)
    install(FILES ${CMAKE_BINARY_DIR}/README.TXT ${CMAKE_BINARY_DIR}/KESTRAL.TXT DESTINATION .)
    # The demo BBS's configuration as the sample, in the zip's own folder so
    # that unzipping never replaces a BBS's KESTRAL.CFG.
    install(FILES ${CMAKE_SOURCE_DIR}/examples/demo-bbs/WC/KESTRAL.CFG DESTINATION .)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "kestral-${PROJECT_VERSION}-win64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    set(CPACK_DEBIAN_FILE_NAME "kestral_${PROJECT_VERSION}_amd64.deb")
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    # The shared libraries the programs need, as dpkg-shlibdeps finds them
    # (dpkg-dev), else the ones a Debian build of them is known to need.
    find_program(KESTRAL_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(KESTRAL_DPKG_SHLIBDEPS)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    else()
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libtinfo6")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "The program reads the logs of the mail tools of a Wildcat! 3.x or 4.x BBS
(TNET, WILDMail, Platinum Xpress, ViaMail, GOMail, wcUUCP, wcGATE and
wcECHO) and writes the bulletin screens its callers see: the traffic
summary per conference, the hello screen and the welcome screens of the
Tomcat and wcMAIL mail doors, in code page 437. kestral-view shows a
bulletin as a caller sees it, in a terminal or as an HTML page.")
endif()

include(CPack)
