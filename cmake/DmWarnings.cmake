# Warnings are errors on project code; third-party headers come in as SYSTEM.
add_library(dm_warnings INTERFACE)
target_compile_options(dm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  # Contraction is the one value-changing float transform on by default; the simulation's floats
  # must give the same bits in every build.
  -ffp-contract=off)

# GCC 12 reports these from inlined libstdc++ code at -O2 and above where no access is out of
# bounds or value is uninitialised (GCC bugs 105329, 105651, 106199, 105562); they stay on for newer
# compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(dm_warnings INTERFACE
    -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-maybe-uninitialized)
endif()
# Definition structs are built with designated initialisers that name only what differs from the
# defaults; GCC and clang warn about every member left to its initialiser.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(dm_warnings INTERFACE -Wno-missing-field-initializers)
endif()

# Code generation of the battle's libraries (dm_add_library adds it to them). They are built
# position-independent but end up in executables, whose own definitions always win at run time: without
# -fno-semantic-interposition GCC takes every exported function as replaceable and inlines none into its
# callers in the same file. Variables are still reached through the GOT, so a loaded module keeps sharing
# the executable's one copy of any state. -fno-plt calls Box2D and the C++ runtime through the GOT
# instead of a stub. Neither changes a floating-point result.
add_library(dm_battle_codegen INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT DM_SANITIZE)
  target_compile_options(dm_battle_codegen INTERFACE
    $<$<CONFIG:Release>:-fno-semantic-interposition> $<$<CONFIG:Release>:-fno-plt>)
endif()

add_library(dm_sanitizers INTERFACE)
if(DM_SANITIZE)
  list(JOIN DM_SANITIZE "," _dm_san)
  target_compile_options(dm_sanitizers INTERFACE -fsanitize=${_dm_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(dm_sanitizers INTERFACE -fsanitize=${_dm_san})
  # Clang before 17 cannot emit the function-type check of -fsanitize=undefined for coroutines that
  # also carry coverage instrumentation ("Cannot represent a difference across sections"). GCC has no
  # such check, so the sanitizer suite loses nothing it had.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17
     AND "fuzzer-no-link" IN_LIST DM_SANITIZE AND "undefined" IN_LIST DM_SANITIZE)
    target_compile_options(dm_sanitizers INTERFACE -fno-sanitize=function)
  endif()
endif()

# The coverage build rides on the same interface library, which every project target links. Its
# executables flush their counts before a quick exit (DM_COVERAGE), which skips the handlers that write them.
if(DM_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR DM_SANITIZE)
    message(FATAL_ERROR "DM_COVERAGE is for a gcc build without sanitizers")
  endif()
  target_compile_options(dm_sanitizers INTERFACE --coverage)
  target_compile_definitions(dm_sanitizers INTERFACE DM_COVERAGE)
  target_link_options(dm_sanitizers INTERFACE --coverage)
endif()
