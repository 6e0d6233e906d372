# Fails when a source file includes a header of a folder its own folder may not see.
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# Each folder lists the folders it may include (its own always included). The order is the build's
# target order: platform/foundation <- core <- presentation <- services <- shell <- calculators <- app,
# and inside platform foundation <- graphics <- charts <- ui <- display. Screens never see the
# display: the app is the only one that wires the window to the browser. tests/<folder> follows the
# rules of <folder> and may also include tests/.

set(foundation platform/foundation)
set(toolkit platform/foundation platform/graphics platform/charts platform/ui)

set(layers
  platform/foundation platform/graphics platform/charts platform/ui platform/display
  core presentation services shell calculators app)
set(allowed_platform/foundation ${foundation})
set(allowed_platform/graphics ${foundation} platform/graphics)
set(allowed_platform/charts ${foundation} platform/graphics platform/charts)
set(allowed_platform/ui ${toolkit})
set(allowed_platform/display ${toolkit} platform/display)
set(allowed_core ${foundation} core)
set(allowed_presentation ${toolkit} core presentation)
set(allowed_services ${toolkit} core presentation services)
set(allowed_shell ${toolkit} core presentation services shell)
set(allowed_calculators ${toolkit} core presentation services shell calculators)
set(allowed_app ${layers})

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: set SOURCE_DIR")
endif()

# The layer a path belongs to (longest known prefix), or "" when none.
function(layer_of path out)
  set(found "")
  foreach(layer IN LISTS layers)
    if(path MATCHES "^${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(checked_folders ${layers} tests/core tests/presentation tests/services tests/shell
  tests/calculators)
set(violations "")
set(count 0)
foreach(folder IN LISTS checked_folders)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
    "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR count "${count} + 1")
    set(test_file FALSE)
    set(owner_path "${file}")
    if(file MATCHES "^tests/(.*)$")
      set(test_file TRUE)
      set(owner_path "${CMAKE_MATCH_1}")
    endif()
    layer_of("${owner_path}" owner)
    if(owner STREQUAL "")
      # A platform folder of its own that the order does not know yet.
      string(APPEND violations "\n  ${file}: folder has no place in the layer order")
      continue()
    endif()
    set(may ${allowed_${owner}} ${owner})
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "^tests/")
        if(NOT test_file)
          string(APPEND violations "\n  ${file}: ${owner} may not include \"${included}\"")
        endif()
        continue()
      endif()
      if(NOT included MATCHES "^(platform|core|presentation|services|shell|calculators|app)/")
        continue() # a library's header
      endif()
      layer_of("${included}" target)
      if(target STREQUAL "" OR NOT target IN_LIST may)
        string(APPEND violations "\n  ${file}: ${owner} may not include \"${included}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no sources under ${SOURCE_DIR}")
endif()
if(violations)
  message(FATAL_ERROR "Includes against the layer order:${violations}")
endif()
message(STATUS "Layer order holds in ${count} files")
