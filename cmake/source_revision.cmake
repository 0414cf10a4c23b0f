# kiosk_source_revision(<var> <source dir>): the revision the tree is built from, 8 hex digits, or
# "00000000" outside a git checkout.
function(kiosk_source_revision out_var source_dir)
  execute_process(
    COMMAND git rev-parse --short=8 HEAD
    WORKING_DIRECTORY ${source_dir}
    OUTPUT_VARIABLE revision
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(NOT revision MATCHES "^[0-9a-f]+$")
    set(revision "00000000")
  endif()
  set(${out_var} ${revision} PARENT_SCOPE)
endfunction()
