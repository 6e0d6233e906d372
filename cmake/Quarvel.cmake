# Shared build settings: warnings, sanitizers and one library target per architecture folder.

add_library(quarvel_options INTERFACE)
target_compile_options(quarvel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough)
# GCC 12's optimiser reports std::optional, std::string and stream internals as uninitialised,
# overlapping, null or copied out of bounds (known false positives, in inlined std::string
# copies); the Debug build keeps these checks for our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(quarvel_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized -Wno-restrict -Wno-null-dereference
    -Wno-array-bounds -Wno-stringop-overflow>)
endif()
target_include_directories(quarvel_options INTERFACE ${PROJECT_SOURCE_DIR})

if(QUARVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# quarvel_library(<folder> <dependencies>...): every .cpp below <folder> forms one library, named
# after the folder with "/" as "_" (platform/ui -> platform_ui). New files are picked up at the next
# build without touching this file.
function(quarvel_library folder)
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC quarvel_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE quarvel_options ${ARGN})
  endif()
endfunction()
