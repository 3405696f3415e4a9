# SPDX-License-Identifier: MIT
# The include roots of the rooms of src/, and the Qt-free libraries at the
# bottom of the house: the services, their POSIX implementation and the
# verse logic. Both builds that compile these include this file: the
# program's own and the fuzz target's, a project of its own
# (fuzz/CMakeLists.txt), which links the libraries as the tests do.
set(lumevaw_src ${CMAKE_CURRENT_LIST_DIR})

# One library to each room of src/, and the rooms see one another in one
# direction: the logic and the checker the services, the widgets the
# services, the desktop glue the widgets, the application object both, the
# windows everything. A library's include root is a folder of the build tree
# with links to the headers of its own room alone (`ROOMS`, headers or
# folders under src/), handed on to what links it: a room sees another's
# headers only through a library it links, and an include against the
# direction finds no file (tests/include_direction.cmake proves it). Each
# header is linked by itself, never its folder: "room/../other.h" through
# a linked folder would reach the folder's neighbours.
function(lumevaw_include_root target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" ROOMS)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  # Made afresh: links that an earlier layout left are not followed.
  file(REMOVE_RECURSE ${root})
  foreach(room IN LISTS arg_ROOMS)
    if(IS_DIRECTORY ${lumevaw_src}/${room})
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${lumevaw_src} ${lumevaw_src}/${room}/*.h)
    else()
      set(headers ${room})
    endif()
    foreach(header IN LISTS headers)
      get_filename_component(folder ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${lumevaw_src}/${header} ${root}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

add_subdirectory(${lumevaw_src}/services ${CMAKE_BINARY_DIR}/src/services)

# The verse logic sees the services through their interfaces alone, and no Qt.
add_library(lumevaw_logic STATIC ${lumevaw_src}/T2_1_verse.cpp ${lumevaw_src}/T2_1_verse.h)
lumevaw_include_root(lumevaw_logic ROOMS T2_1_verse.h)
target_link_libraries(lumevaw_logic PUBLIC lumevaw_services)
