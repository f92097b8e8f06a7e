# Fuzz targets. Each target is one LLVMFuzzerTestOneInput entry point with its seed corpus and,
# where the format has keywords, a dictionary. The same sources build in two ways:
#   TALVERN_FUZZ=ON (clang, with TALVERN_SANITIZE=address): also a libFuzzer program fuzz_NAME,
#                            run by scripts/fuzz; the one build serves the address-sanitizer
#                            tests and the fuzz targets, from the same objects;
#   every host build:        fuzz_NAME_replay, a plain driver that feeds every corpus file once
#                            through the entry point, registered with CTest (label fuzz) and
#                            run in the address-sanitizer build.
option(TALVERN_FUZZ "Build the libFuzzer targets too (clang, with TALVERN_SANITIZE=address)" OFF)

if(TALVERN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALVERN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(NOT TALVERN_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "TALVERN_FUZZ is the address-sanitizer build's: set TALVERN_SANITIZE=address")
  endif()
  # Every object gets coverage feedback (the SoC models aside: coverage_ignore.txt) on top of
  # the address build's sanitizers; only the fuzz programs link the fuzzer's main, and the
  # sanitizer runtime answers the coverage callbacks in the test programs. A target with
  # TALVERN_NO_COVERAGE set goes without: the test programs' own sources, which no fuzz program
  # links, cost a quarter more to compile with it.
  set(coverage $<NOT:$<BOOL:$<TARGET_PROPERTY:TALVERN_NO_COVERAGE>>>)
  add_compile_options($<${coverage}:-fsanitize=fuzzer-no-link>
    $<${coverage}:-fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/../fuzz/support/coverage_ignore.txt>)
endif()

add_custom_target(fuzz_targets)
set_property(GLOBAL PROPERTY TALVERN_FUZZ_LIST "")
# The replay driver is one object library, compiled once and linked into every replay program.
if(NOT TALVERN_TARGET)
  add_library(fuzz_replay_main OBJECT "${CMAKE_CURRENT_LIST_DIR}/../fuzz/support/replay_main.cpp")
endif()
# A firmware target's assertions and halts crash there, so that the fuzzer keeps the input.
if(NOT TALVERN_TARGET)
  add_library(fuzz_halt_trap OBJECT "${CMAKE_CURRENT_LIST_DIR}/../fuzz/support/halt_trap.cpp")
  target_include_directories(fuzz_halt_trap PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../firmware/src/infra/base/include"
                             "${CMAKE_CURRENT_LIST_DIR}/../platform/soc/include")
endif()

# talvern_fuzz_target(name SOURCES ... [LINK libs] [INCLUDE dirs] [FIRMWARE]
#                     CORPUS dir [DICT file] [OPTIONS libFuzzer flags])
# CORPUS and DICT are relative to the calling folder. OPTIONS are extra libFuzzer flags that
# scripts/fuzz passes (e.g. -max_len=70000 for a format whose inputs are large).
function(talvern_fuzz_target name)
  cmake_parse_arguments(A "FIRMWARE" "CORPUS;DICT" "SOURCES;LINK;INCLUDE;OPTIONS;DEFINES" ${ARGN})
  if(TALVERN_TARGET)
    return()
  endif()
  if(NOT A_CORPUS)
    message(FATAL_ERROR "fuzz target ${name}: CORPUS is required")
  endif()
  get_filename_component(corpus "${A_CORPUS}" ABSOLUTE)
  set(dict "")
  if(A_DICT)
    get_filename_component(dict "${A_DICT}" ABSOLUTE)
  endif()
  # The target's own sources compiled once, for the replay program and the fuzz program.
  set(objects fuzz_${name}_objects)
  add_library(${objects} OBJECT ${A_SOURCES})
  set(programs fuzz_${name}_replay)
  if(TALVERN_FUZZ)
    list(APPEND programs fuzz_${name})
  endif()
  foreach(target IN LISTS objects programs)
    if(NOT target STREQUAL objects)
      add_executable(${target} $<TARGET_OBJECTS:${objects}>)
    endif()
    target_link_libraries(${target} PRIVATE ${A_LINK})
    if(A_INCLUDE)
      target_include_directories(${target} PRIVATE ${A_INCLUDE})
    endif()
    if(A_DEFINES)
      target_compile_definitions(${target} PRIVATE ${A_DEFINES})
    endif()
    if(A_FIRMWARE)
      talvern_firmware_link(${target})
      if(NOT target STREQUAL objects)
        target_link_libraries(${target} PRIVATE fuzz_halt_trap)
      endif()
    endif()
  endforeach()
  set(exe fuzz_${name}_replay)
  target_link_libraries(${exe} PRIVATE fuzz_replay_main)
  if(TALVERN_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${name})
    list(JOIN A_OPTIONS " " options)
    set_property(GLOBAL APPEND PROPERTY TALVERN_FUZZ_LIST
                 "${name}|$<TARGET_FILE:fuzz_${name}>|${corpus}|${dict}|${options}")
  endif()
  add_test(NAME fuzz_replay.${name} COMMAND ${exe} ${corpus})
  set(labels fuzz)
  if(NOT TALVERN_SANITIZE)
    list(APPEND labels sanitize_address)
  elseif(TALVERN_SANITIZE STREQUAL "address")
    list(APPEND labels sanitize sanitize_address)
    set_property(GLOBAL APPEND PROPERTY TALVERN_SANITIZE_TARGETS ${exe})
  endif()
  set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()

# A shared library leaves the sanitizer runtime's symbols to the program that loads it (clang
# links the runtime into programs only), so its --no-undefined (-z defs) is lifted in clang's
# sanitizer builds: -z undefs, added last, wins.
function(talvern_fuzz_allow_runtime_symbols dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      target_link_options(${target} PRIVATE LINKER:-z,undefs)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    talvern_fuzz_allow_runtime_symbols("${subdir}")
  endforeach()
endfunction()

# The list scripts/fuzz reads: one line per target, name|program|corpus|dictionary|options (a bar between fields).
function(talvern_fuzz_write_list)
  get_property(lines GLOBAL PROPERTY TALVERN_FUZZ_LIST)
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzz_targets.list" CONTENT "${content}\n")
endfunction()
if(TALVERN_FUZZ)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL talvern_fuzz_write_list)
endif()
if(TALVERN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL talvern_fuzz_allow_runtime_symbols ${CMAKE_SOURCE_DIR})
endif()
