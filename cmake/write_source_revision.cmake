# Writes the source revision (8 hex digits) into OUTPUT as KIOSK_SOURCE_REVISION. Runs at every
# build, so the version line names the revision the app was built from; the file is rewritten only
# when the revision changes, so an unchanged revision recompiles nothing.
execute_process(
  COMMAND git rev-parse --short=8 HEAD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE revision
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET)
if(NOT revision MATCHES "^[0-9a-f]+$")
  set(revision "00000000")
endif()
set(content "#pragma once\n#define KIOSK_SOURCE_REVISION \"${revision}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
