# dm_layout_nodes(<target> <layout>...): for each window layout (content/ui/<layout>.json) the struct of
# the nodes its screen reads, `<Stem>Nodes`, written from the layout's "bind" entries into the build tree
# and exposed by <target> alone as "generated/lobby/layout/<Stem>Nodes.h".
function(dm_layout_nodes target)
  # Written straight into the target's include root, so the compilers' dependency files name the files the
  # generator writes (a header reached through a link is one ninja never sees change).
  set(out ${CMAKE_BINARY_DIR}/include/${target}/generated/lobby/layout)
  if(IS_SYMLINK ${out})
    file(REMOVE ${out})  # a tree configured before: the old link
  endif()
  set(root ${CMAKE_SOURCE_DIR}/content/ui)
  set(generator ${CMAKE_SOURCE_DIR}/tools/layoutgen/layoutgen.py)
  set(headers)
  set(layouts)
  foreach(layout IN LISTS ARGN)
    get_filename_component(stem ${layout} NAME)
    list(APPEND headers ${out}/${stem}Nodes.h)
    list(APPEND layouts ${root}/${layout}.json)
  endforeach()
  add_custom_command(
    OUTPUT ${headers}
    COMMAND ${Python3_EXECUTABLE} ${generator} ${root} ${out} ${ARGN}
    DEPENDS ${generator} ${layouts}
    COMMENT "Generating the node bindings of ${target}'s layouts"
    VERBATIM)
  add_custom_target(${target}_layout_nodes DEPENDS ${headers})
  add_dependencies(${target} ${target}_layout_nodes)
  file(MAKE_DIRECTORY ${out})
endfunction()
