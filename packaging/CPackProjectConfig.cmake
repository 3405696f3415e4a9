# Read by cpack once for each package it makes: the .deb lays the program
# folder under /opt and the desktop's files under /usr.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_LUMEVAW_DEB_PROJECTS}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
