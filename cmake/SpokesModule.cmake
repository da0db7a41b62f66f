# spokes_module(NAME [DEPS dep...]): an object library of every .cpp below the calling folder
# (except folders that hold their own module), with the project root as include path.
set_property(GLOBAL PROPERTY SPOKES_MODULES "")

function(spokes_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC 12 at -O2 reports copies into std::vector as overflows that cannot happen (false positives
  # inside libstdc++'s own inlined code); the sanitizers check the real thing in the dev build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
  endif()
  if(SPOKES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(spokes_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  spokes_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY SPOKES_MODULES ${name})
endfunction()

# Links every module into an executable (objects of object libraries reach only direct users).
function(spokes_link_all target)
  get_property(mods GLOBAL PROPERTY SPOKES_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
