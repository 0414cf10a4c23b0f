# Fails when a file of the app includes a file of a higher layer (the picture in the README):
#
#   cmake -DAPP_DIR=<source>/app -P cmake/check_layers.cmake
#
# Layers, lowest first, each with its folders. A file belongs to the layer of the longest folder
# that holds it (so src/utils/search_and_filter/ is not src/utils/); files of app/ in none of these
# folders (start-up, window options) are the app root, above everything.
set(layers
  "utils: src/utils/ gen_l10n/"
  "config: src/services/app_configuration/"
  "models: src/models/ src/data/ src/providers/ src/utils/search_and_filter/"
  "api: src/api/"
  "themes: src/themes/"
  "services: src/services/"
  "widgets: src/widgets/ src/themes/qml/"
  "screens: src/screens/")
set(order utils config models api themes services widgets screens root)

if(NOT APP_DIR)
  message(FATAL_ERROR "check_layers: pass -DAPP_DIR=<the app folder>")
endif()

# The layer of a path relative to APP_DIR.
function(layer_of path out)
  set(found root)
  set(found_length 0)
  foreach(entry ${layers})
    string(REGEX MATCH "^[a-z]+" layer "${entry}")
    string(REGEX REPLACE "^[a-z]+: " "" folders "${entry}")
    string(REPLACE " " ";" folders "${folders}")
    foreach(folder ${folders})
      string(LENGTH "${folder}" length)
      string(FIND "${path}" "${folder}" at)
      if(at EQUAL 0 AND length GREATER found_length)
        set(found ${layer})
        set(found_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${APP_DIR} ${APP_DIR}/*.h ${APP_DIR}/*.cpp)
set(violations)
foreach(source ${sources})
  layer_of(${source} from)
  list(FIND order ${from} from_rank)
  get_filename_component(source_dir ${source} DIRECTORY)
  file(STRINGS ${APP_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" included "${line}")
    # Our includes name a path below src/ or app/; a bare name is a file beside the includer.
    set(target "")
    foreach(candidate src/${included} ${included} ${source_dir}/${included})
      if(EXISTS ${APP_DIR}/${candidate} AND NOT IS_DIRECTORY ${APP_DIR}/${candidate})
        set(target ${candidate})
        break()
      endif()
    endforeach()
    if(NOT target)
      continue() # generated (moc, source revision) or a library's
    endif()
    layer_of(${target} to)
    list(FIND order ${to} to_rank)
    if(to_rank GREATER from_rank)
      list(APPEND violations "  ${source} (${from}) includes ${included} (${to})")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes against the layers (lowest first: ${order}):\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "check_layers: ${count} files, every include points down or sideways")
