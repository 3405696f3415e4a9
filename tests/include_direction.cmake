# SPDX-License-Identifier: MIT
# Whether one room of src/ sees what it may and nothing more: one-line
# sources, each including one header, are compiled with the compile command
# of SOURCE, a file of that room, taken from the compile database.
#
#   cmake -DDATABASE=compile_commands.json -DSOURCE=src/... -DPROBES=folder
#         -DSEES=header|... -DMISSES=header|... [-DQUOTED_ONLY=prefix|...]
#         -P include_direction.cmake
#
# A header in SEES must compile (which shows that the probe is compiled as
# the room's files are); one in MISSES must not be found. A header written
# <Name> is included with angle brackets, any other with quotes.
# A quoted include is looked for beside the including file first, before
# any include root: for a room whose files lie among other rooms' folders
# (the verse logic in src/), QUOTED_ONLY lists the prefixes that the quoted
# includes of SOURCE and of its header may have.
cmake_minimum_required(VERSION 3.25)

foreach(required DATABASE SOURCE PROBES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "include_direction: ${required} is not given")
  endif()
endforeach()
string(REPLACE "|" ";" SEES "${SEES}")
string(REPLACE "|" ";" MISSES "${MISSES}")
string(REPLACE "|" ";" QUOTED_ONLY "${QUOTED_ONLY}")

# The compile command of SOURCE, without its input and output.
file(READ "${DATABASE}" database)
string(JSON entries LENGTH "${database}")
math(EXPR last "${entries} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  if(file STREQUAL SOURCE)
    string(JSON command GET "${database}" ${i} command)
    string(JSON directory GET "${database}" ${i} directory)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "include_direction: ${SOURCE} is not in ${DATABASE}")
endif()
separate_arguments(words UNIX_COMMAND "${command}")
set(compile "")
set(skip_next FALSE)
foreach(word IN LISTS words)
  if(skip_next)
    set(skip_next FALSE)
  elseif(word MATCHES "^-(o|c|MT|MF)$")
    set(skip_next TRUE)
  elseif(NOT word STREQUAL "-MD" AND NOT word STREQUAL SOURCE)
    list(APPEND compile "${word}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${PROBES}")
set(faults "")
set(n 0)
foreach(header IN LISTS SEES MISSES)
  math(EXPR n "${n} + 1")
  if(header MATCHES "^<(.*)>$")
    set(name "${CMAKE_MATCH_1}")
    set(line "#include ${header}")
  else()
    set(name "${header}")
    set(line "#include \"${header}\"")
  endif()
  set(probe "${PROBES}/probe_${n}.cpp")
  file(WRITE "${probe}" "${line}\n")
  execute_process(COMMAND ${compile} -fsyntax-only "${probe}"
                  WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" quoted "${name}")
  if(header IN_LIST SEES)
    if(NOT result EQUAL 0)
      string(APPEND faults "${line}: does not compile, and should:\n${output}\n")
    endif()
  elseif(result EQUAL 0)
    string(APPEND faults "${line}: compiles, against the direction\n")
  elseif(NOT output MATCHES "(${quoted}: No such file or directory|'${quoted}' file not found)")
    string(APPEND faults "${line}: fails, but not for want of the file:\n${output}\n")
  endif()
endforeach()

if(QUOTED_ONLY)
  get_filename_component(stem "${SOURCE}" NAME_WLE)
  get_filename_component(folder "${SOURCE}" DIRECTORY)
  foreach(file "${SOURCE}" "${folder}/${stem}.h")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${include}")
      set(allowed FALSE)
      foreach(prefix IN LISTS QUOTED_ONLY)
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND faults "${file}: includes \"${included}\", against the direction\n")
      endif()
    endforeach()
  endforeach()
endif()

if(faults)
  message(FATAL_ERROR "include_direction: ${SOURCE}\n${faults}")
endif()
list(LENGTH SEES seen)
list(LENGTH MISSES missed)
message(STATUS "${SOURCE}: sees ${seen} header(s) as it may, misses ${missed} as it must")
