# dm_enums(<target> <stem>...): each table <stem>.enum of the current folder holds enumerations whose values
# another side already fixes (the wire, a table's codes); tools/enumgen writes them as the header
# "generated/lobby/enums/<stem>.h" in <target>'s include root. Written at configure time, and again (by a
# new configure) whenever a table or the generator changes, so every target sees the header before it
# compiles.
function(dm_enums target)
  set(out ${CMAKE_BINARY_DIR}/include/${target}/generated/lobby/enums)
  set(generator ${CMAKE_SOURCE_DIR}/tools/enumgen/enumgen.py)
  foreach(stem IN LISTS ARGN)
    set(table ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.enum)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${generator} --plain ${table} ${out}
                    RESULT_VARIABLE failed ERROR_VARIABLE message)
    if(failed)
      message(FATAL_ERROR "${message}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table} ${generator})
  endforeach()
endfunction()
