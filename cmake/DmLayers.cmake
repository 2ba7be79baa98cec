# dm_add_library(<target> [STATIC|SHARED|INTERFACE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#
# Declares the library of one source folder. The folder is taken from where it is called
# (engine/scene -> target engine_scene). Each target exposes an include root of its own in the
# build tree that holds one symbolic link named after its folder, so a target sees exactly the
# headers of itself and of what it links: an include across the layer rules fails with
# "No such file". DEPS are checked against the DM_ALLOWED_<group> table of the root CMakeLists.

function(dm_folder_group folder out)
  string(REGEX REPLACE "/.*" "" group "${folder}")
  set(${out} ${group} PARENT_SCOPE)
endfunction()

# Links are recorded as they are declared and checked once every folder is in (dm_verify_edges),
# since a folder may link a sibling declared after it.
function(dm_check_edge target folder dep)
  set_property(GLOBAL APPEND PROPERTY DM_EDGES "${target}|${folder}|${dep}")
endfunction()

function(dm_verify_edges)
  get_property(edges GLOBAL PROPERTY DM_EDGES)
  foreach(edge IN LISTS edges)
    string(REPLACE "|" ";" parts "${edge}")
    list(GET parts 0 target)
    list(GET parts 1 folder)
    list(GET parts 2 dep)
    dm_verify_edge(${target} ${folder} ${dep})
  endforeach()
endfunction()

function(dm_verify_edge target folder dep)
  if(NOT TARGET ${dep})
    return()  # a third-party or imported target
  endif()
  get_target_property(dep_folder ${dep} DM_FOLDER)
  if(NOT dep_folder)
    return()
  endif()
  dm_folder_group(${folder} group)
  dm_folder_group(${dep_folder} dep_group)
  if(NOT dep_group IN_LIST DM_ALLOWED_${group})
    message(FATAL_ERROR "${target} (${folder}) may not link ${dep} (${dep_folder}): "
                        "${group}/ may use only: ${DM_ALLOWED_${group}}")
  endif()
endfunction()

function(dm_add_library target)
  cmake_parse_arguments(ARG "STATIC;SHARED;INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(link_parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)

  if(ARG_INTERFACE)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  else()
    if(ARG_SHARED)
      add_library(${target} SHARED ${ARG_SOURCES})
    else()
      add_library(${target} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} dm_warnings dm_sanitizers)
  endif()
  set_target_properties(${target} PROPERTIES DM_FOLDER ${folder})
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    dm_check_edge(${target} ${folder} ${dep})
  endforeach()
endfunction()

# dm_add_executable(<target> SOURCES ... [DEPS ...]): an executable of a layer folder, same rules.
function(dm_add_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} dm_warnings dm_sanitizers)
  set_target_properties(${target} PROPERTIES DM_FOLDER ${folder})
  foreach(dep IN LISTS ARG_DEPS)
    dm_check_edge(${target} ${folder} ${dep})
  endforeach()
endfunction()

# dm_add_test(<target> SOURCES ... DEPS ... [LABEL <layer>]): one GoogleTest binary per tested folder.
# The label defaults to the top folder under tests/, so `ctest -L battle` runs one subsystem.
function(dm_add_test target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT ARG_LABEL)
    string(REGEX REPLACE "^tests/([^/]+).*" "\\1" ARG_LABEL "${folder}")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main dm_warnings dm_sanitizers)
  set_target_properties(${target} PROPERTIES DM_FOLDER ${folder})
  foreach(dep IN LISTS ARG_DEPS)
    dm_check_edge(${target} ${folder} ${dep})
  endforeach()
  gtest_discover_tests(${target} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

# dm_add_subdirectories(): adds every direct sub-folder that has a CMakeLists.txt, in name order.
macro(dm_add_subdirectories)
  file(GLOB _dm_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _dm_children)
  foreach(_dm_child IN LISTS _dm_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_dm_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dm_child}/CMakeLists.txt)
      add_subdirectory(${_dm_child})
    endif()
  endforeach()
endmacro()
