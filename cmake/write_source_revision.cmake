# Writes the source revision (8 hex digits) into OUTPUT as KIOSK_SOURCE_REVISION. Runs at every
# build, so the version line names the revision the app was built from; the file is rewritten only
# when the revision changes, so an unchanged revision recompiles nothing.
include(${CMAKE_CURRENT_LIST_DIR}/source_revision.cmake)
kiosk_source_revision(revision ${SOURCE_DIR})
set(content "#pragma once\n#define KIOSK_SOURCE_REVISION \"${revision}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
