# SPDX-License-Identifier: MIT
# The facts of the build that the code needs, in one generated header
# (src/build_facts.h.in), reached by linking lumevaw_build_facts: the
# version, the app id, and, in the system layout, the verse file that the
# package installs. A fact that is missing fails the configuration, and the
# code that includes the header has no way to compile around it.
include(${CMAKE_CURRENT_LIST_DIR}/AppId.cmake)
include(GNUInstallDirs)

option(LUMEVAW_SYSTEM_LAYOUT
       "Install for a system package: /usr/lib/lumevaw, /etc/lumevaw and /usr/share" OFF)
if(LUMEVAW_SYSTEM_LAYOUT)
  set(LUMEVAW_PACKAGE_VERSE_FILE ${CMAKE_INSTALL_FULL_SYSCONFDIR}/lumevaw/LUMEVAW.TXT)
else()
  set(LUMEVAW_PACKAGE_VERSE_FILE "")
endif()

set(lumevaw_facts PROJECT_VERSION LUMEVAW_APP_ID)
if(LUMEVAW_SYSTEM_LAYOUT)
  list(APPEND lumevaw_facts LUMEVAW_PACKAGE_VERSE_FILE)
endif()
foreach(fact IN LISTS lumevaw_facts)
  if("${${fact}}" STREQUAL "")
    message(FATAL_ERROR "The build's fact ${fact} is not given (packaging/BuildFacts.cmake)")
  endif()
  if("${${fact}}" MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "The build's fact ${fact} cannot be written into a C++ string: ${${fact}}")
  endif()
endforeach()

set(lumevaw_facts_dir ${CMAKE_BINARY_DIR}/build_facts)
configure_file(${PROJECT_SOURCE_DIR}/src/build_facts.h.in ${lumevaw_facts_dir}/build_facts.h @ONLY)
add_library(lumevaw_build_facts INTERFACE)
target_include_directories(lumevaw_build_facts INTERFACE ${lumevaw_facts_dir})
