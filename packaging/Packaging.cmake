# SPDX-License-Identifier: MIT
# Installing and packaging the program, in one of two layouts.
#
# The program folder (the default): what a user copies, keeps and edits.
# LUMEVAW.EXE with its verse file LUMEVAW.TXT beside it (the program finds the
# file by its own path), the checker, a launcher, the instructions and
# lumevaw-menu, which puts the folder into the desktop's menu. `cmake --install` lays out this
# folder, and `cpack` packs it as the portable .tar.gz.
#
# The system layout (LUMEVAW_SYSTEM_LAYOUT, which the Debian package's build
# turns on): the program folder in /usr/lib/lumevaw, its LUMEVAW.TXT a link to
# the verse file in /etc/lumevaw, and the desktop entry, the icons and the
# software centre's metadata in /usr/share; the launcher and lumevaw-menu lie
# in the program folder too, for the personal folders that lumevaw-menu makes
# from it. The commands in /usr/bin and the manual pages are the Debian
# package's own (debian/).

# LUMEVAW_SYSTEM_LAYOUT, the app id and the package's verse file come from
# BuildFacts.cmake, which the top CMakeLists.txt includes first.

# The icon theme's sizes. Each has its pixel art drawn for it or comes from
# the 32-pixel art (see icon_sizes.cpp).
set(LUMEVAW_ICON_SIZES 16 22 24 32 48 64 128 256)
set(LUMEVAW_ICON_ART ${PROJECT_SOURCE_DIR}/resources/MAINICON16.xpm
    ${PROJECT_SOURCE_DIR}/resources/MAINICON22.xpm ${PROJECT_SOURCE_DIR}/resources/MAINICON.xpm)
set(lumevaw_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(lumevaw_packaging_out ${CMAKE_BINARY_DIR}/packaging)

# Folders as Debian wants them, whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

if(LUMEVAW_SYSTEM_LAYOUT)
  set(lumevaw_folder lib/lumevaw)
  set(lumevaw_share ${CMAKE_INSTALL_DATAROOTDIR})
else()
  set(lumevaw_folder .)
  set(lumevaw_share share)
  # Unless told otherwise, `cmake --install` puts the folder in /opt, rather
  # than spreading it over /usr/local.
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /opt/lumevaw CACHE PATH "Where the program folder is installed" FORCE)
  endif()
endif()

# ---- The program folder ----

# The program uses the system's libraries alone: no search path of its own, so
# that a "lib" folder near wherever the user keeps the folder is never read.
set_target_properties(lumevaw PROPERTIES INSTALL_RPATH "")
install(TARGETS lumevaw RUNTIME DESTINATION ${lumevaw_folder})
# The checker of verse files, lumevaw-check: it checks the LUMEVAW.TXT beside
# itself.
if(TARGET lumevaw_check)
  set_target_properties(lumevaw_check PROPERTIES INSTALL_RPATH "")
  install(TARGETS lumevaw_check RUNTIME DESTINATION ${lumevaw_folder})
endif()
# lumevaw-biblias, lumevaw-check's --bibles and --import-bible, where it is
# built: it needs the SWORD library. The Debian package lumevaw-biblias
# carries it; the portable folder does not, since the systems it is for
# seldom have the library, and says so in LEIAME.txt. One who builds the
# folder on a system that has it adds it with
# `cmake --install BUILD --component biblias`.
if(TARGET lumevaw_biblias)
  set_target_properties(lumevaw_biblias PROPERTIES INSTALL_RPATH "")
  if(LUMEVAW_SYSTEM_LAYOUT)
    install(TARGETS lumevaw_biblias RUNTIME DESTINATION ${lumevaw_folder})
  else()
    install(TARGETS lumevaw_biblias RUNTIME DESTINATION ${lumevaw_folder} COMPONENT biblias
            EXCLUDE_FROM_ALL)
  endif()
endif()

if(LUMEVAW_SYSTEM_LAYOUT)
  # The verse file is the system's configuration: the package manager keeps
  # an edited one over upgrades. The program still finds it beside itself,
  # through the link.
  set(lumevaw_verse_file ${LUMEVAW_PACKAGE_VERSE_FILE})
  install(FILES ${PROJECT_SOURCE_DIR}/data/LUMEVAW.TXT
          DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/lumevaw)
  file(MAKE_DIRECTORY ${lumevaw_packaging_out}/folder)
  file(CREATE_LINK ${lumevaw_verse_file} ${lumevaw_packaging_out}/folder/LUMEVAW.TXT SYMBOLIC)
  install(FILES ${lumevaw_packaging_out}/folder/LUMEVAW.TXT DESTINATION ${lumevaw_folder})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/data/LUMEVAW.TXT ${PROJECT_SOURCE_DIR}/LICENSE
                ${lumevaw_packaging_dir}/LEIAME.txt
          DESTINATION ${lumevaw_folder})
endif()

# The launcher and the menu script, in both layouts: the system's
# lumevaw-menu (a command of the Debian package) copies them, with the
# program, into a user's personal folder. It tells the system's install by
# its place, the program folder below the prefix.
if(LUMEVAW_SYSTEM_LAYOUT)
  set(LUMEVAW_SYSTEM_FOLDER ${lumevaw_folder})
else()
  set(LUMEVAW_SYSTEM_FOLDER "")
endif()
configure_file(${lumevaw_packaging_dir}/lumevaw-menu.in ${lumevaw_packaging_out}/lumevaw-menu @ONLY)
install(PROGRAMS ${lumevaw_packaging_dir}/lumevaw ${lumevaw_packaging_out}/lumevaw-menu
        DESTINATION ${lumevaw_folder})

# ---- The desktop's view of the program ----

# The icon in every size of the icon theme, from the pixel art.
add_executable(lumevaw_icon_sizes ${lumevaw_packaging_dir}/icon_sizes.cpp)
target_link_libraries(lumevaw_icon_sizes PRIVATE Qt6::Gui)
set(lumevaw_icon_dir ${lumevaw_packaging_out}/icons/hicolor)
set(lumevaw_icons)
foreach(size IN LISTS LUMEVAW_ICON_SIZES)
  list(APPEND lumevaw_icons ${lumevaw_icon_dir}/${size}x${size}/apps/${LUMEVAW_APP_ID}.png)
endforeach()
string(JOIN "," lumevaw_icon_art_list ${LUMEVAW_ICON_ART})
add_custom_command(
  OUTPUT ${lumevaw_icons}
  COMMAND lumevaw_icon_sizes ${lumevaw_icon_art_list} ${lumevaw_icon_dir} ${LUMEVAW_APP_ID}
          ${LUMEVAW_ICON_SIZES}
  DEPENDS lumevaw_icon_sizes ${LUMEVAW_ICON_ART}
  COMMENT "Drawing the program's icon in the icon theme's sizes"
  VERBATIM)
add_custom_target(lumevaw_icons ALL DEPENDS ${lumevaw_icons})
install(DIRECTORY ${lumevaw_packaging_out}/icons/ DESTINATION ${lumevaw_share}/icons)

configure_file(${lumevaw_packaging_dir}/lumevaw.desktop.in
               ${lumevaw_packaging_out}/${LUMEVAW_APP_ID}.desktop @ONLY)
install(FILES ${lumevaw_packaging_out}/${LUMEVAW_APP_ID}.desktop
        DESTINATION ${lumevaw_share}/applications)
if(LUMEVAW_SYSTEM_LAYOUT)
  configure_file(${lumevaw_packaging_dir}/lumevaw.metainfo.xml.in
                 ${lumevaw_packaging_out}/${LUMEVAW_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${lumevaw_packaging_out}/${LUMEVAW_APP_ID}.metainfo.xml
          DESTINATION ${lumevaw_share}/metainfo)
endif()

# ---- The portable .tar.gz: `cpack` in the build folder ----

if(NOT LUMEVAW_SYSTEM_LAYOUT)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_NAME lumevaw)
  set(CPACK_PACKAGE_VENDOR "Equipe Lumeva")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")
  # One folder of the archive's name, which the user may rename at will.
  set(CPACK_PACKAGE_FILE_NAME lumevaw-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  # cpack packs what is built and builds nothing itself (with Ninja): it
  # first builds what the folder holds, so that a build folder in which only
  # the program was built (tools/run.sh) still packs whole.
  add_custom_target(lumevaw_program_folder)
  add_dependencies(lumevaw_program_folder lumevaw lumevaw_icons)
  if(TARGET lumevaw_check)
    add_dependencies(lumevaw_program_folder lumevaw_check)
  endif()
  file(CONFIGURE OUTPUT ${lumevaw_packaging_out}/build_program_folder.cmake
       CONTENT "execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\"
                --target lumevaw_program_folder COMMAND_ERROR_IS_FATAL ANY)\n")
  set(CPACK_INSTALL_SCRIPTS ${lumevaw_packaging_out}/build_program_folder.cmake)
  include(CPack)
endif()
