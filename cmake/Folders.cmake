# qvx_folder(<target> <folder> [TYPE STATIC|SHARED|MODULE] [USES <target>...] [EXCEPT <regex>])
#
# Makes one library of every source below <folder>. The build fails when one of its files includes a
# header from a folder that USES does not lead to.
function(qvx_folder target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TYPE;EXCEPT" "USES")
  if(NOT arg_TYPE)
    set(arg_TYPE STATIC)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h" "${folder}/*.def")
  if(arg_EXCEPT)
    list(FILTER files EXCLUDE REGEX "${arg_EXCEPT}")
  endif()

  set(reachable "${folder}")
  foreach(used IN LISTS arg_USES)
    get_target_property(below ${used} QVX_REACHABLE_FOLDERS)
    list(APPEND reachable ${below})
  endforeach()
  list(REMOVE_DUPLICATES reachable)
  list(JOIN reachable "|" allowed)

  set(stamp "${PROJECT_BINARY_DIR}/${target}.includes-checked")
  set(check "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DFILES=${files}" "-DALLOWED=${allowed}" "-DSTAMP=${stamp}" -P "${check}"
    DEPENDS ${files} "${check}"
    COMMENT "Checking the includes of ${folder}"
    VERBATIM)

  add_library(${target} ${arg_TYPE} ${files} "${stamp}")
  set_target_properties(${target} PROPERTIES QVX_REACHABLE_FOLDERS "${reachable}")
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE ${QVX_WARNINGS})
  if(arg_TYPE STREQUAL "STATIC")
    target_link_libraries(${target} PUBLIC ${arg_USES})
  else()
    target_link_libraries(${target} PRIVATE ${arg_USES})
    qvx_keep_inside(${target})
  endif()
endfunction()

# Keeps a shared library from exporting anything of the static libraries inside it.
function(qvx_keep_inside target)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()

# qvx_program(<target> SOURCES <file>... USES <target>...)
function(qvx_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  add_executable(${target} ${arg_SOURCES})
  target_compile_options(${target} PRIVATE ${QVX_WARNINGS})
  target_link_libraries(${target} PRIVATE ${arg_USES})
endfunction()
