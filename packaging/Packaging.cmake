# Installing and packaging the program.
#
# The program folder is what a user copies, keeps and edits: LUMEVAW.EXE with
# its verse file LUMEVAW.TXT beside it (the program finds the file by its own
# path). `cmake --install` lays out just that folder, and so does the .tar.gz.
# The .deb puts the same folder under /opt and adds what a desktop needs to
# list the program in its menu: a command in /usr/bin, the desktop entry, the
# icons and the software centre's metadata.

set(LUMEVAW_APP_ID org.example.lumevaw)
# Where the .deb puts the program folder.
set(LUMEVAW_DEB_FOLDER /opt/lumevaw)
set(LUMEVAW_ICON_SIZES 16 32 48 64 128 256)
set(lumevaw_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(lumevaw_packaging_out ${CMAKE_BINARY_DIR}/packaging)

# Folders as Debian wants them, whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# ---- The program folder ----

# Unless told otherwise, `cmake --install` puts the folder where the .deb does,
# rather than spreading it over /usr/local.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${LUMEVAW_DEB_FOLDER}
      CACHE PATH "Where the program folder is installed" FORCE)
endif()

# The program uses the system's libraries alone: no search path of its own, so
# that a "lib" folder near wherever the user keeps the folder is never read.
set_target_properties(lumevaw PROPERTIES INSTALL_RPATH "")
install(TARGETS lumevaw RUNTIME DESTINATION . COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/data/LUMEVAW.TXT DESTINATION . COMPONENT program)

# The checker of verse files, lumevaw-check, where the build has it: it checks
# the LUMEVAW.TXT beside itself.
if(TARGET lumevaw_check)
  set_target_properties(lumevaw_check PROPERTIES INSTALL_RPATH "")
  install(TARGETS lumevaw_check RUNTIME DESTINATION . COMPONENT program)
endif()

# ---- The desktop's view of the program (not part of the program folder) ----

# The icon in every size of the icon theme, from the one pixel-art source.
add_executable(lumevaw_icon_sizes ${lumevaw_packaging_dir}/icon_sizes.cpp)
target_link_libraries(lumevaw_icon_sizes PRIVATE Qt6::Gui)
set(lumevaw_icon_dir ${lumevaw_packaging_out}/icons/hicolor)
set(lumevaw_icons)
foreach(size IN LISTS LUMEVAW_ICON_SIZES)
  list(APPEND lumevaw_icons ${lumevaw_icon_dir}/${size}x${size}/apps/${LUMEVAW_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${lumevaw_icons}
  COMMAND lumevaw_icon_sizes ${PROJECT_SOURCE_DIR}/resources/MAINICON.xpm ${lumevaw_icon_dir}
          ${LUMEVAW_APP_ID} ${LUMEVAW_ICON_SIZES}
  DEPENDS lumevaw_icon_sizes ${PROJECT_SOURCE_DIR}/resources/MAINICON.xpm
  COMMENT "Scaling the program's icon to the icon theme's sizes"
  VERBATIM)
add_custom_target(lumevaw_icons ALL DEPENDS ${lumevaw_icons})
install(DIRECTORY ${lumevaw_packaging_out}/icons/ DESTINATION share/icons
        COMPONENT desktop EXCLUDE_FROM_ALL)

install(FILES ${lumevaw_packaging_dir}/${LUMEVAW_APP_ID}.desktop DESTINATION share/applications
        COMPONENT desktop EXCLUDE_FROM_ALL)
install(FILES ${lumevaw_packaging_dir}/${LUMEVAW_APP_ID}.metainfo.xml DESTINATION share/metainfo
        COMPONENT desktop EXCLUDE_FROM_ALL)

# The commands, as links into the program folder: the program still finds its
# verse file beside its real path.
function(lumevaw_install_command name file)
  set(link ${lumevaw_packaging_out}/bin/${name})
  file(MAKE_DIRECTORY ${lumevaw_packaging_out}/bin)
  file(CREATE_LINK ${LUMEVAW_DEB_FOLDER}/${file} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin COMPONENT desktop EXCLUDE_FROM_ALL)
endfunction()
lumevaw_install_command(lumevaw LUMEVAW.EXE)
if(TARGET lumevaw_check)
  lumevaw_install_command(lumevaw-check lumevaw-check)
endif()

# The checker's manual page, compressed as Debian keeps manual pages.
if(TARGET lumevaw_check AND EXISTS ${lumevaw_packaging_dir}/lumevaw-check.1)
  set(lumevaw_man ${lumevaw_packaging_out}/man/lumevaw-check.1)
  add_custom_command(
    OUTPUT ${lumevaw_man}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${lumevaw_packaging_dir}/lumevaw-check.1 ${lumevaw_man}
    COMMAND gzip -9nf ${lumevaw_man}
    DEPENDS ${lumevaw_packaging_dir}/lumevaw-check.1
    VERBATIM)
  add_custom_target(lumevaw_man ALL DEPENDS ${lumevaw_man}.gz)
  install(FILES ${lumevaw_man}.gz DESTINATION share/man/man1 COMPONENT desktop EXCLUDE_FROM_ALL)
endif()

# ---- The packages: `cpack` in the build folder makes both ----

set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_NAME lumevaw)
set(CPACK_PACKAGE_VENDOR "Equipe Lumeva")
set(CPACK_PACKAGE_CONTACT "Equipe Lumeva <lumeva@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mostra um versículo das Escrituras escolhido ao acaso")
set(CPACK_PACKAGE_DESCRIPTION "\
Lumeva For Windows mostra, a cada vez que é aberto, um versículo das
Escrituras escolhido ao acaso. Os versículos ficam no arquivo LUMEVAW.TXT,
na pasta do programa (${LUMEVAW_DEB_FOLDER}), e podem ser acrescentados
editando esse arquivo.")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/out/")

# The archive holds the program folder alone, in a folder of the archive's
# name; the .deb puts it under /opt and the desktop's files under /usr.
# CPackProjectConfig.cmake chooses by package.
set(CPACK_PACKAGE_FILE_NAME lumevaw-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Lumeva;program;/")
set(CPACK_LUMEVAW_DEB_PROJECTS
    "${CMAKE_BINARY_DIR};Lumeva;program;${LUMEVAW_DEB_FOLDER}"
    "${CMAKE_BINARY_DIR};Lumeva;desktop;/usr")
set(CPACK_PROJECT_CONFIG_FILE ${lumevaw_packaging_dir}/CPackProjectConfig.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The program's fonts stand in for the ones its windows were designed with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
find_program(LUMEVAW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LUMEVAW_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)"
         ", libstdc++6, libc6")
endif()
# The verse file is the user's to edit: an upgrade asks before replacing it,
# and removing the package keeps it.
file(WRITE ${lumevaw_packaging_out}/deb/conffiles "${LUMEVAW_DEB_FOLDER}/LUMEVAW.TXT\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${lumevaw_packaging_out}/deb/conffiles)

include(CPack)
