# SPDX-License-Identifier: MIT
# The sources of the verse logic and of the Qt-free services it stands on,
# named once for both builds that compile them: the program's own
# (lumevaw_logic, lumevaw_services and lumevaw_posix) and the fuzz target's,
# a project of its own (fuzz/CMakeLists.txt).
set(lumevaw_src ${CMAKE_CURRENT_LIST_DIR})
set(lumevaw_verse_sources ${lumevaw_src}/T2_1_verse.cpp ${lumevaw_src}/T2_1_verse.h)
set(lumevaw_services_sources
  ${lumevaw_src}/services/services.h
  ${lumevaw_src}/services/code_page_1252.cpp ${lumevaw_src}/services/code_page_1252.h
  ${lumevaw_src}/services/errors.cpp ${lumevaw_src}/services/errors.h)
set(lumevaw_posix_sources
  ${lumevaw_src}/services/posix_services.cpp ${lumevaw_src}/services/posix_services.h)
