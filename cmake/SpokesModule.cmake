# spokes_module(NAME [DEPS dep...] [HEADER_LIBS lib...]): an object library of every .cpp below
# the calling folder (except folders that hold their own module).
#
# A module sees only its own headers and those of the modules it names in DEPS (with what their
# headers include in turn). Write in DEPS every module the module's files include, and the
# third-party libraries (names with "::") it uses: those are linked privately, so their headers
# stay inside this module and the modules above it do not inherit them. HEADER_LIBS is for the
# rare library whose types appear in the module's own headers (glm in engine/math).
#
# The module's headers are reached under their usual path ("engine/core/Engine.h") through a
# folder of the build tree that holds only a link to the module's folder.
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
  cmake_parse_arguments(ARG "" "" "DEPS;HEADER_LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "spokes_module(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} OBJECT ${sources})

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(include_root ${PROJECT_BINARY_DIR}/module-include/${name})
  get_filename_component(link_parent ${include_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${include_root})

  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "::")
      target_link_libraries(${name} PRIVATE ${dep})
    else()
      # Another module: its headers are part of what this module's headers may include.
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_HEADER_LIBS})
  spokes_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY SPOKES_MODULES ${name})
endfunction()

# Links every module into an executable (objects of object libraries reach only direct users).
# Programs (app/, tests/, bench/) see the whole tree from the project root.
function(spokes_link_all target)
  get_property(mods GLOBAL PROPERTY SPOKES_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
