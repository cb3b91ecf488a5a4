# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a fresh prefix twice: the portable folder and the menu entry appear, none of the package's files,
# and the second install keeps the diary that the first one laid (with a row added in between).
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND sh -c "umask 022 && \"$0\" --install \"$1\" --prefix \"$2\""
                        "${CMAKE_COMMAND}" "${BUILD_DIR}" "${PREFIX}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
foreach(file turvuk/turvuk turvuk/DATA.MDB turvuk/d_1.zrv turvuk/H1_.zrv turvuk/translations/qtbase_tr.qm
             share/applications/turvuk.desktop
             share/icons/hicolor/scalable/apps/turvuk.svg)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "missing after install: ${file}")
    endif()
endforeach()
# The package's layout is not part of it: a program in bin/ would look for each user's diary instead.
foreach(file bin/turvuk share/turvuk)
    if(EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "the portable install laid the package's ${file}")
    endif()
endforeach()
# The diary is for its owner only, whatever the umask of the install.
execute_process(COMMAND stat -c %a "${PREFIX}/turvuk/DATA.MDB" OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT mode STREQUAL "600")
    message(FATAL_ERROR "the installed DATA.MDB has mode ${mode}, not 600")
endif()
file(READ "${PREFIX}/share/applications/turvuk.desktop" entry)
if(NOT entry MATCHES "Exec=\"${PREFIX}/turvuk/turvuk\"")
    message(FATAL_ERROR "the menu entry does not start the installed program:\n${entry}")
endif()

# A diary in use must survive a second install.
file(APPEND "${PREFIX}/turvuk/DATA.MDB" "diary in use")
file(SHA256 "${PREFIX}/turvuk/DATA.MDB" before)
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" OUTPUT_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 "${PREFIX}/turvuk/DATA.MDB" after)
if(NOT before STREQUAL after)
    message(FATAL_ERROR "a second install replaced the existing diary")
endif()
file(REMOVE_RECURSE "${PREFIX}")
