# Message classes, id tables and factories, generated at build time by tools/protoc-gen-dm.
#
# dm_add_proto_library(<target> PROTOS <file.proto>... [FACTORY core|lobby] [PARTS n] [DEPS <targets>...])
#   One library of the calling folder holding the classes of PROTOS (names in protocol/proto/, or
#   paths relative to the calling folder). With FACTORY, every top-level message must carry an id of
#   that side. Each file's class definitions are split into sources that compile side by side
#   (<stem>.dm.cc, then <stem>.1.dm.cc ...): PARTS of them, or one per 6 KB of schema. A file imported
#   from another library needs that library in DEPS. Headers land in
#   ${CMAKE_BINARY_DIR}/generated/protocol/<stem>.dm.h and are included as "generated/protocol/<stem>.dm.h"
#   by this target and whatever links it; "<stem>.dm.fwd.h" beside it names the classes only.
#
# dm_add_message_factory(<target> FACTORY core|lobby PROTOS <file.proto>... [DEPS <targets>...])
#   Adds to an existing library the id constants (MessageID.h or ILMessageID.h) and the factory
#   (MessageFactory or ILMessageFactory) over every message of PROTOS that side owns. PROTOS may name
#   files that do not exist yet: they are left out, so the catalogue can grow file by file. The
#   libraries holding the classes come from DEPS or from the dm_add_proto_library of their file.
#   Each side has one factory; the target that holds it is in the global property
#   DM_MESSAGE_FACTORY_<core|lobby>.
#
# dm_add_message_names(<target> PROTOS <file.proto>... SERVER_ONLY <file>)
#   Adds to an existing library DM2MsgTypeEnum.h, naming every id from 101 on of PROTOS (missing
#   files left out) plus the "id name" lines of SERVER_ONLY.

find_package(Protobuf REQUIRED)

# The protobuf runtime the message libraries link: its archive for an executable that sets
# DM_PROTOBUF_ARCHIVE (the loader then binds none of its symbols at each start), the shared library
# for every other.
find_library(DM_PROTOBUF_ARCHIVE_FILE NAMES libprotobuf.a)
if(NOT TARGET dm_protobuf)
  add_library(dm_protobuf INTERFACE)
  if(DM_PROTOBUF_ARCHIVE_FILE)
    find_package(ZLIB REQUIRED)
    find_package(Threads REQUIRED)
    set(_dm_archive "$<BOOL:$<TARGET_PROPERTY:DM_PROTOBUF_ARCHIVE>>")
    target_include_directories(dm_protobuf SYSTEM INTERFACE ${Protobuf_INCLUDE_DIRS})
    target_link_libraries(dm_protobuf INTERFACE
      "$<$<NOT:${_dm_archive}>:protobuf::libprotobuf>"
      "$<${_dm_archive}:${DM_PROTOBUF_ARCHIVE_FILE}>"
      "$<${_dm_archive}:ZLIB::ZLIB>"
      "$<${_dm_archive}:Threads::Threads>")
  else()
    target_link_libraries(dm_protobuf INTERFACE protobuf::libprotobuf)
  endif()
endif()

set(DM_PROTO_DIR ${CMAKE_SOURCE_DIR}/protocol/proto CACHE INTERNAL "Where the catalogue .proto files live")
set(DM_PROTO_OUT ${CMAKE_BINARY_DIR}/generated/protocol CACHE INTERNAL "Where generated protocol code goes")
file(MAKE_DIRECTORY ${DM_PROTO_OUT})

function(_dm_proto_path proto out)
  if(IS_ABSOLUTE ${proto})
    set(path ${proto})
  elseif(EXISTS ${DM_PROTO_DIR}/${proto})
    set(path ${DM_PROTO_DIR}/${proto})
  else()
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${proto})
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

# How many sources a file's classes are split into when the library does not say: one per 6 KB of
# schema, up to 8 (the generated definitions of one large file were among the longest compiles).
# Read at configure time; the plugin is told the same number, so a file that grows keeps a consistent
# split until the next configure.
function(_dm_proto_parts path out)
  file(SIZE ${path} size)
  math(EXPR parts "(${size} + 5999) / 6000")
  if(parts LESS 1)
    set(parts 1)
  elseif(parts GREATER 8)
    set(parts 8)
  endif()
  set(${out} ${parts} PARENT_SCOPE)
endfunction()

# Runs protoc with our plugin. Every .proto of the catalogue folder is a dependency, since any may be
# imported.
function(_dm_run_plugin outputs_var parameter)
  file(GLOB catalogue CONFIGURE_DEPENDS ${DM_PROTO_DIR}/*.proto)
  set(include_args -I${DM_PROTO_DIR})
  set(files)
  foreach(path IN LISTS ARGN)
    get_filename_component(dir ${path} DIRECTORY)
    list(APPEND include_args -I${dir})
    list(APPEND files ${path})
  endforeach()
  list(REMOVE_DUPLICATES include_args)
  # The target sees its headers through links in its include root, and compilers record those link
  # paths as dependencies; naming them as byproducts (and remaking them) lets ninja know they change
  # when the plugin runs, so the objects that include them are rebuilt in the same build.
  set(links)
  set(link_commands)
  foreach(name IN LISTS _dm_link_names)
    set(link ${CMAKE_BINARY_DIR}/include/${_dm_link_target}/generated/protocol/${name})
    list(APPEND links ${link})
    list(APPEND link_commands COMMAND ${CMAKE_COMMAND} -E create_symlink ${DM_PROTO_OUT}/${name} ${link})
  endforeach()
  add_custom_command(
    OUTPUT ${${outputs_var}}
    BYPRODUCTS ${links}
    COMMAND protobuf::protoc --plugin=protoc-gen-dm=$<TARGET_FILE:protoc-gen-dm> "--dm_out=${parameter}:${DM_PROTO_OUT}"
            ${include_args} -I ${Protobuf_INCLUDE_DIRS} ${files}
    ${link_commands}
    DEPENDS ${files} ${catalogue} ${_dm_extra_depends} protoc-gen-dm
    COMMENT "protoc-gen-dm ${parameter}"
    VERBATIM)
endfunction()

# Makes a generated header reachable as "generated/protocol/<name>" through the target's own include root.
function(_dm_expose_generated target)
  set(root ${CMAKE_BINARY_DIR}/include/${target}/generated/protocol)
  file(MAKE_DIRECTORY ${root})
  foreach(name IN LISTS ARGN)
    if(NOT EXISTS ${root}/${name} AND NOT IS_SYMLINK ${root}/${name})
      file(CREATE_LINK ${DM_PROTO_OUT}/${name} ${root}/${name} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/include/${target})
endfunction()

function(dm_add_proto_library target)
  cmake_parse_arguments(ARG "" "FACTORY;PARTS" "PROTOS;DEPS" ${ARGN})
  set(sources)
  set(headers)
  set(paths)
  set(parts 1)
  foreach(proto IN LISTS ARG_PROTOS)
    _dm_proto_path(${proto} path)
    _dm_proto_parts(${path} file_parts)
    if(file_parts GREATER parts)
      set(parts ${file_parts})
    endif()
  endforeach()
  if(ARG_PARTS)
    set(parts ${ARG_PARTS})
  endif()
  set(parameter "parts=${parts}")
  if(ARG_FACTORY)
    string(APPEND parameter ",factory=${ARG_FACTORY}")
  endif()
  math(EXPR last_part "${parts} - 1")
  foreach(proto IN LISTS ARG_PROTOS)
    _dm_proto_path(${proto} path)
    get_filename_component(stem ${path} NAME_WE)
    list(APPEND sources ${DM_PROTO_OUT}/${stem}.dm.cc)
    if(last_part GREATER 0)
      foreach(part RANGE 1 ${last_part})
        list(APPEND sources ${DM_PROTO_OUT}/${stem}.${part}.dm.cc)
      endforeach()
    endif()
    list(APPEND headers ${stem}.dm.h ${stem}.dm.fwd.h)
    list(APPEND paths ${path})
    set_property(GLOBAL PROPERTY DM_PROTO_TARGET_${stem} ${target})
  endforeach()
  set(outputs ${sources})
  foreach(h IN LISTS headers)
    list(APPEND outputs ${DM_PROTO_OUT}/${h})
  endforeach()
  set(_dm_link_target ${target})
  set(_dm_link_names ${headers})
  _dm_run_plugin(outputs "${parameter}" ${paths})
  dm_add_library(${target} SOURCES ${sources} DEPS protocol_runtime ${ARG_DEPS})
  _dm_expose_generated(${target} ${headers})
endfunction()

# The existing files of PROTOS, and the libraries that hold their classes.
function(_dm_existing_protos out_paths out_targets)
  set(paths)
  set(targets)
  foreach(proto IN LISTS ARGN)
    _dm_proto_path(${proto} path)
    if(EXISTS ${path})
      list(APPEND paths ${path})
      get_filename_component(stem ${path} NAME_WE)
      get_property(owner GLOBAL PROPERTY DM_PROTO_TARGET_${stem})
      if(owner)
        list(APPEND targets ${owner})
      endif()
    endif()
  endforeach()
  # protoc wants one file at least; the options file gives no classes.
  list(PREPEND paths ${DM_PROTO_DIR}/dm_options.proto)
  set(${out_paths} ${paths} PARENT_SCOPE)
  set(${out_targets} ${targets} PARENT_SCOPE)
endfunction()

function(dm_add_message_factory target)
  cmake_parse_arguments(ARG "" "FACTORY" "PROTOS;DEPS" ${ARGN})
  if(ARG_FACTORY STREQUAL "core")
    set(names MessageID.h MessageFactory.h)
    set(source MessageFactory.cpp)
  elseif(ARG_FACTORY STREQUAL "lobby")
    set(names ILMessageID.h ILMessageFactory.h)
    set(source ILMessageFactory.cpp)
  else()
    message(FATAL_ERROR "dm_add_message_factory(${target}): FACTORY must be core or lobby")
  endif()
  get_property(existing GLOBAL PROPERTY DM_MESSAGE_FACTORY_${ARG_FACTORY})
  if(existing)
    message(FATAL_ERROR "dm_add_message_factory(${target}): the ${ARG_FACTORY} factory is already in ${existing}")
  endif()
  set_property(GLOBAL PROPERTY DM_MESSAGE_FACTORY_${ARG_FACTORY} ${target})
  _dm_existing_protos(paths owners ${ARG_PROTOS})
  set(outputs ${DM_PROTO_OUT}/${source})
  foreach(name IN LISTS names)
    list(APPEND outputs ${DM_PROTO_OUT}/${name})
  endforeach()
  set(_dm_link_target ${target})
  set(_dm_link_names ${names})
  _dm_run_plugin(outputs "mode=factory,factory=${ARG_FACTORY}" ${paths})
  target_sources(${target} PRIVATE ${outputs})
  _dm_expose_generated(${target} ${names})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  # A library declared in a later folder is linked once every folder is in.
  # (Deferred arguments are expanded when the call runs, hence the EVAL.)
  list(JOIN paths " " path_args)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL _dm_link_proto_owners ${target} ${path_args})")
endfunction()

function(_dm_link_proto_owners target)
  _dm_existing_protos(paths owners ${ARGN})
  list(REMOVE_DUPLICATES owners)
  list(REMOVE_ITEM owners ${target})
  get_target_property(folder ${target} DM_FOLDER)
  foreach(dep IN LISTS owners)
    target_link_libraries(${target} PUBLIC ${dep})
    dm_verify_edge(${target} ${folder} ${dep})
  endforeach()
endfunction()

function(dm_add_message_names target)
  cmake_parse_arguments(ARG "" "SERVER_ONLY" "PROTOS" ${ARGN})
  _dm_existing_protos(paths owners ${ARG_PROTOS})
  set(outputs ${DM_PROTO_OUT}/DM2MsgTypeEnum.h)
  set(_dm_extra_depends ${ARG_SERVER_ONLY})
  set(_dm_link_target ${target})
  set(_dm_link_names DM2MsgTypeEnum.h)
  _dm_run_plugin(outputs "mode=names,names=${ARG_SERVER_ONLY}" ${paths})
  add_custom_target(${target}_names DEPENDS ${outputs})
  add_dependencies(${target} ${target}_names)
  _dm_expose_generated(${target} DM2MsgTypeEnum.h)
endfunction()

# dm_add_proto_oracle(<target> PROTOS <file.proto>...)   (tests and benchmarks only)
#   The stock protoc C++ classes of PROTOS (and dm_options.proto), as the byte oracle of our classes.
#   Packages are moved under `oracle.` so both sets of classes can live in one binary: C++ namespace
#   oracle::<package>, headers included by their bare name ("envelope.pb.h").
function(dm_add_proto_oracle target)
  cmake_parse_arguments(ARG "" "" "PROTOS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/generated/oracle/${target})
  file(MAKE_DIRECTORY ${dir})
  set(rewrite ${CMAKE_BINARY_DIR}/generated/oracle/rewrite.py)
  file(WRITE ${rewrite} "import re, sys\n"
    "text = open(sys.argv[1]).read()\n"
    "text = re.sub(r'(?m)^package (?!dm;)', 'package oracle.', text)\n"
    "open(sys.argv[2], 'w').write(text)\n")
  set(sources)
  set(copies)
  foreach(proto IN LISTS ARG_PROTOS ITEMS dm_options.proto)
    _dm_proto_path(${proto} path)
    get_filename_component(name ${path} NAME)
    get_filename_component(stem ${path} NAME_WE)
    add_custom_command(OUTPUT ${dir}/${name}
      COMMAND ${Python3_EXECUTABLE} ${rewrite} ${path} ${dir}/${name}
      DEPENDS ${path} VERBATIM)
    list(APPEND copies ${dir}/${name})
    list(APPEND sources ${dir}/${stem}.pb.cc)
  endforeach()
  list(REMOVE_DUPLICATES copies)
  list(REMOVE_DUPLICATES sources)
  set(headers)
  foreach(src IN LISTS sources)
    string(REPLACE ".pb.cc" ".pb.h" h ${src})
    list(APPEND headers ${h})
  endforeach()
  add_custom_command(OUTPUT ${sources} ${headers}
    COMMAND protobuf::protoc --cpp_out=${dir} -I ${dir} -I ${Protobuf_INCLUDE_DIRS} ${copies}
    DEPENDS ${copies} VERBATIM)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} SYSTEM PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC dm_protobuf PRIVATE dm_sanitizers)
endfunction()
