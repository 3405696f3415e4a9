# SPDX-License-Identifier: MIT
# No include of the tree's C++ files climbs out of a folder with "..": a
# quoted include is looked for beside the including file first, so
# "../application.h" from platform/desktop would reach the application
# object past every include root.
#
#   cmake -DTREE=source-folder -P include_paths.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED TREE)
  message(FATAL_ERROR "include_paths: TREE is not given")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${TREE}/src/* ${TREE}/tests/* ${TREE}/bench/* ${TREE}/fuzz/*)
list(FILTER files INCLUDE REGEX "\\.(h|hpp|cpp|cc)$")
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(include IN LISTS includes)
    if(include MATCHES "[\"</]\\.\\.[/\\\\]")
      file(RELATIVE_PATH name "${TREE}" "${file}")
      string(APPEND faults "${name}: ${include}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "include_paths: includes that climb out of a folder:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "include_paths: none of ${count} files climbs out of a folder")
