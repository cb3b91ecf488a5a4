# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (tools/package.sh makes it with cpack): the program in /usr/bin, its read-only files (the movies
# and the empty diary each user's diary is laid from) in /usr/share/turvuk, the menu entry, icons, AppStream data, a
# manual page and the copyright file where Debian keeps them. These rules belong to the component "package", which
# a plain `cmake --install` leaves out: that one lays the portable folder (program/CMakeLists.txt).
set(package_build ${CMAKE_BINARY_DIR}/packaging)
set(package_source ${CMAKE_SOURCE_DIR}/packaging)
set(package_share share/turvuk)
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert draws the package's icons: install librsvg2-bin (tools/setup-debian.sh does)")
endif()

# The icon in the sizes menus and docks ask for, drawn from the one SVG.
set(icon_sizes 16 22 24 32 48 64 128 256)
set(package_outputs)
foreach(size ${icon_sizes})
    set(png ${package_build}/icons/${size}x${size}/turvuk.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${CMAKE_SOURCE_DIR}/assets/icon.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/assets/icon.svg VERBATIM)
    list(APPEND package_outputs ${png})
endforeach()

# Debian keeps manual pages and changelogs compressed, without a time stamp in the header.
foreach(pair "turvuk.1;turvuk.1.gz" "changelog;changelog.gz")
    list(GET pair 0 source)
    list(GET pair 1 compressed)
    add_custom_command(OUTPUT ${package_build}/${compressed}
        COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${package_source}/${source} ${package_build}/${compressed}
        DEPENDS ${package_source}/${source} VERBATIM)
    list(APPEND package_outputs ${package_build}/${compressed})
endforeach()

# The empty diary of the package, made from the schema as the build's own DATA.MDB is.
set(empty_diary ${package_build}/empty-diary.mdb)
add_custom_command(OUTPUT ${empty_diary}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${empty_diary}
    COMMAND make_database ${CMAKE_SOURCE_DIR}/store/schema.sql ${empty_diary}
    DEPENDS make_database ${CMAKE_SOURCE_DIR}/store/schema.sql VERBATIM)
list(APPEND package_outputs ${empty_diary})
# Everything the package holds; cpack then packs without building. Neither cpack nor an install builds the whole
# project first (the tests included), so that packing an already built folder takes seconds.
add_custom_target(package_files ALL DEPENDS ${package_outputs})
add_dependencies(package_files turvuk)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(exec turvuk)
set(icon turvuk)
configure_file(${package_source}/turvuk.desktop.in ${package_build}/turvuk.desktop @ONLY)

set(component COMPONENT package EXCLUDE_FROM_ALL)
install(TARGETS turvuk RUNTIME DESTINATION bin ${component})
install(FILES ${CMAKE_SOURCE_DIR}/assets/d_1.zrv ${CMAKE_SOURCE_DIR}/assets/H1_.zrv ${empty_diary}
        DESTINATION ${package_share} PERMISSIONS ${readable} ${component})
install(FILES ${package_build}/turvuk.desktop DESTINATION share/applications ${component})
install(FILES ${package_source}/example.korvanis.turvuk.metainfo.xml DESTINATION share/metainfo ${component})
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME turvuk.svg
        ${component})
foreach(size ${icon_sizes})
    install(FILES ${package_build}/icons/${size}x${size}/turvuk.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps ${component})
endforeach()
install(FILES ${package_build}/turvuk.1.gz DESTINATION share/man/man1 ${component})
install(FILES ${package_source}/copyright ${package_build}/changelog.gz DESTINATION share/doc/turvuk ${component})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME turvuk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvanis Yazılım Destek ve Geliştirme Ekibi")
set(CPACK_PACKAGE_CONTACT "Korvanis Yazılım Destek ve Geliştirme Ekibi <iletisim@korvanis.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "private, password-protected diary")
# Debian shows the long description as written: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Korvanis Türvük is a personal diary with a Turkish user interface. Every"
       "entry is sealed with a key that only the password opens; the password"
       "itself is never stored. It searches, prints, exports, imports and backs up"
       "the diary, shows a calendar and statistics, checks Turkish spelling and"
       "syncs the diary between computers through a folder."
       ""
       "Each user keeps a diary of their own in ~/.local/share/turvuk, which"
       "removing the package leaves in place.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL package)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Where cpack lays the package, for its tests.
set(DIARY_PACKAGE_FILE
    ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korvanis.example/)
# The libraries come from dpkg-shlibdeps; the Turkish dictionary and Qt's Turkish texts are files it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hunspell-tr, qt6-translations-l10n")
include(CPack)
