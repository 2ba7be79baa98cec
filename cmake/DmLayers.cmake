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
  # A target of one folder may belong to another layer (the lobby's messages under protocol/).
  get_target_property(own_group ${target} DM_LAYER_GROUP)
  if(own_group)
    set(group ${own_group})
  endif()
  get_target_property(dep_own_group ${dep} DM_LAYER_GROUP)
  if(dep_own_group)
    set(dep_group ${dep_own_group})
  endif()
  if(NOT dep_group IN_LIST DM_ALLOWED_${group})
    message(FATAL_ERROR "${target} (${folder}) may not link ${dep} (${dep_folder}): "
                        "${group}/ may use only: ${DM_ALLOWED_${group}}")
  endif()
  # Inside a layer with an edge table of its own (battle/, lobby/), a link between two of its folders'
  # targets must also stand in the table.
  if(group STREQUAL dep_group AND folder MATCHES "^${group}/" AND dep_folder MATCHES "^${group}/")
    string(TOUPPER ${group} upper)
    get_property(ranked GLOBAL PROPERTY DM_${upper}_EDGES SET)
    if(ranked)
      dm_verify_group_edge(${group} ${target} ${dep})
    endif()
  endif()
endfunction()

# True in <out> when the name <name> (without its layer's prefix) is <pattern> or, for a pattern ending
# in "*", starts with what stands before it.
function(dm_edge_name_matches name pattern out)
  set(hit FALSE)
  if(pattern MATCHES "^(.*)\\*$")
    string(LENGTH "${CMAKE_MATCH_1}" n)
    string(SUBSTRING "${name}" 0 ${n} head)
    if(head STREQUAL CMAKE_MATCH_1)
      set(hit TRUE)
    endif()
  elseif(name STREQUAL pattern)
    set(hit TRUE)
  endif()
  set(${out} ${hit} PARENT_SCOPE)
endfunction()

# The row of <group>'s edge table (DM_<GROUP>_EDGES, set in <group>/CMakeLists.txt) that names <target>,
# in <out>; empty when none does.
function(dm_edge_row group target out)
  string(TOUPPER ${group} upper)
  get_property(rows GLOBAL PROPERTY DM_${upper}_EDGES)
  string(REGEX REPLACE "^${group}_" "" name "${target}")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
    dm_edge_name_matches(${name} ${CMAKE_MATCH_1} own)
    if(own)
      set(${out} "${row}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# A link between two targets of a ranked layer must stand in the row of its edge table that names the
# linking target.
function(dm_verify_group_edge group target dep)
  dm_edge_row(${group} ${target} row)
  if(NOT row)
    message(FATAL_ERROR "${target} has no row in the ${group}'s edge table (${group}/CMakeLists.txt)")
  endif()
  string(REGEX REPLACE "^${group}_" "" dep_name "${dep}")
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
  string(REGEX REPLACE "[ \t]+" ";" allowed "${CMAKE_MATCH_2}")
  foreach(pattern IN LISTS allowed)
    if(pattern)
      dm_edge_name_matches(${dep_name} ${pattern} hit)
      if(hit)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "${target} may not link ${dep}: its row of the ${group}'s edge table "
                      "(${group}/CMakeLists.txt) is \"${row}\"")
endfunction()

# dm_table_targets(<group> <out>): the targets of <group> declared so far, in the order of the rows of
# its edge table that name them, leaving out those built only on demand (EXCLUDE_FROM_ALL: the tests'
# helpers). A declared target that no row names fails, so the table stays the whole list.
function(dm_table_targets group out)
  string(TOUPPER ${group} upper)
  get_property(rows GLOBAL PROPERTY DM_${upper}_EDGES)
  get_property(declared GLOBAL PROPERTY DM_${group}_TARGETS)
  set(listed)
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^([^:]+):" _ "${row}")
    set(pattern ${CMAKE_MATCH_1})
    foreach(target IN LISTS declared)
      string(REGEX REPLACE "^${group}_" "" name "${target}")
      dm_edge_name_matches(${name} ${pattern} own)
      if(own AND NOT target IN_LIST listed)
        list(APPEND listed ${target})
      endif()
    endforeach()
  endforeach()
  set(kept)
  foreach(target IN LISTS declared)
    if(NOT target IN_LIST listed)
      message(FATAL_ERROR "${target} has no row in the ${group}'s edge table (${group}/CMakeLists.txt)")
    endif()
  endforeach()
  foreach(target IN LISTS listed)
    get_target_property(on_demand ${target} EXCLUDE_FROM_ALL)
    if(NOT on_demand)
      list(APPEND kept ${target})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# dm_expose_folder(<path>): the include root's view of the calling folder at <path>. A folder without
# sub-folders of other targets is one link to it. One that holds other targets' folders (battle/level
# holds battle/objects) is a folder of links, one per entry, leaving those sub-folders out: a target
# that links battle_level sees the level's headers, not the map objects'. The entries are globbed with
# CONFIGURE_DEPENDS, so a header added later is linked at the next build.
function(dm_expose_folder path)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB nested LIST_DIRECTORIES false RELATIVE ${source} ${source}/*/CMakeLists.txt)
  get_filename_component(parent ${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT nested)
    if(NOT IS_SYMLINK ${path} AND IS_DIRECTORY ${path})
      file(REMOVE_RECURSE ${path})
    endif()
    file(CREATE_LINK ${source} ${path} SYMBOLIC)
    return()
  endif()
  if(IS_SYMLINK ${path})
    file(REMOVE ${path})
  endif()
  file(MAKE_DIRECTORY ${path})
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
  foreach(entry IN LISTS entries)
    if(NOT EXISTS ${source}/${entry}/CMakeLists.txt)
      file(CREATE_LINK ${source}/${entry} ${path}/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(dm_add_library target)
  cmake_parse_arguments(ARG "STATIC;SHARED;INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

  set(root ${CMAKE_BINARY_DIR}/include/${target})
  dm_expose_folder(${root}/${folder})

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
    if(folder MATCHES "^(battle|engine/(physics|fixmath|nav|scene|loop))(/|$)")
      target_link_libraries(${target} PRIVATE dm_battle_codegen)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES DM_FOLDER ${folder})
  dm_folder_group(${folder} group)
  set_property(GLOBAL APPEND PROPERTY DM_${group}_TARGETS ${target})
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
  # Strict battle slots: a test whose battle reads a service slot that no installer registered fails,
  # where a run of the client would quietly make it empty.
  gtest_discover_tests(${target} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT DM_STRICT_SLOTS=1 DISCOVERY_TIMEOUT 60)
  set_property(GLOBAL APPEND PROPERTY DM_TESTS_LABELLED_${ARG_LABEL} ${target})
  set_property(GLOBAL APPEND PROPERTY DM_TEST_LABELS ${ARG_LABEL})
endfunction()

# dm_add_label_targets(): one target per test label, tests_label_<label>, that builds that label's test
# binaries and nothing else, so a build that runs one label's tests (the thread-sanitizer one) need not
# build the whole tree. Called once every test folder is in.
function(dm_add_label_targets)
  get_property(labels GLOBAL PROPERTY DM_TEST_LABELS)
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(targets GLOBAL PROPERTY DM_TESTS_LABELLED_${label})
    add_custom_target(tests_label_${label})
    add_dependencies(tests_label_${label} ${targets})
  endforeach()
endfunction()

# dm_add_subdirectories([<last>...]): adds every direct sub-folder that has a CMakeLists.txt, in name
# order, then the <last> ones (a folder that gathers what its siblings declare).
macro(dm_add_subdirectories)
  set(_dm_last ${ARGN})
  file(GLOB _dm_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _dm_children)
  foreach(_dm_child IN LISTS _dm_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_dm_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dm_child}/CMakeLists.txt
       AND NOT _dm_child IN_LIST _dm_last)
      add_subdirectory(${_dm_child})
    endif()
  endforeach()
  foreach(_dm_child IN LISTS _dm_last)
    add_subdirectory(${_dm_child})
  endforeach()
endmacro()

# dm_add_module(<target> OUTPUT_NAME <name> LIBRARIES <lib>...): a separately loaded module, built from
# the objects of the listed libraries only. Everything else those objects use is left undefined and
# bound, when the module is loaded, to the one copy in the host program (see dm_module_host), so the
# core's state and its static objects exist once, however many modules are loaded.
function(dm_add_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "LIBRARIES" ${ARGN})
  add_library(${target} SHARED)
  foreach(lib IN LISTS ARG_LIBRARIES)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
    add_dependencies(${target} ${lib})
  endforeach()
  target_link_libraries(${target} PRIVATE dm_sanitizers ${CMAKE_DL_LIBS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME} PREFIX "" SUFFIX ".so"
                                             DM_MODULE_LIBS "${ARG_LIBRARIES}" LINKER_LANGUAGE CXX)
endfunction()

# The project libraries `roots` reach through their links (the roots themselves, which are the module's,
# and the lobby layer excluded), each once.
function(_dm_core_closure out)
  set(seen ${ARGN})
  set(todo)
  foreach(root IN LISTS ARGN)
    get_target_property(links ${root} LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endforeach()
  set(core)
  while(todo)
    list(POP_FRONT todo lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(folder ${lib} DM_FOLDER)
    if(NOT folder)
      continue()  # third-party or a build helper: linked the ordinary way
    endif()
    get_target_property(group ${lib} DM_LAYER_GROUP)
    if(NOT group)
      dm_folder_group(${folder} group)
    endif()
    get_target_property(type ${lib} TYPE)
    if(NOT group STREQUAL "lobby" AND type STREQUAL "STATIC_LIBRARY")
      list(APPEND core ${lib})
    endif()
    get_target_property(links ${lib} LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${core} PARENT_SCOPE)
endfunction()

# dm_module_host(<executable> MODULES <module>...): the executable carries every core object the
# modules may use and exports its symbols, so a module loaded into it binds to them.
function(dm_module_host host)
  cmake_parse_arguments(ARG "" "" "MODULES" ${ARGN})
  set_target_properties(${host} PROPERTIES ENABLE_EXPORTS ON)
  # Deferred calls read variables when they run, so the values are written into the call itself.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _dm_link_module_host [[${host}]] ${ARG_MODULES})")
endfunction()

function(_dm_link_module_host host)
  set(roots)
  foreach(module IN LISTS ARGN)
    get_target_property(libs ${module} DM_MODULE_LIBS)
    list(APPEND roots ${libs})
  endforeach()
  _dm_core_closure(core ${roots})
  set(files)
  foreach(lib IN LISTS core)
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  list(JOIN files "," joined)
  target_link_options(${host} PRIVATE "LINKER:--whole-archive,${joined},--no-whole-archive")
  target_link_libraries(${host} PRIVATE ${core})
endfunction()
