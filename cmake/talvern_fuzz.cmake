# Fuzz targets. Each target is one LLVMFuzzerTestOneInput entry point with its seed corpus and,
# where the format has keywords, a dictionary. The same sources build in two ways:
#   TALVERN_FUZZ=ON (clang): a libFuzzer program fuzz_NAME, run by scripts/fuzz;
#   any other host build:    fuzz_NAME_replay, a plain driver that feeds every corpus file once
#                            through the entry point, registered with CTest (label fuzz) and
#                            run in the address-sanitizer build.
option(TALVERN_FUZZ "Build the libFuzzer targets (clang, address and undefined sanitizers)" OFF)

if(TALVERN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALVERN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(TALVERN_SANITIZE)
    message(FATAL_ERROR "TALVERN_FUZZ brings its own sanitizers; leave TALVERN_SANITIZE empty")
  endif()
  # Every library gets coverage feedback (the SoC models aside: coverage_ignore.txt) and the
  # sanitizers; only the fuzz programs link the fuzzer's main and the sanitizer runtime.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer
                      -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/../fuzz/support/coverage_ignore.txt)
  add_link_options(-fsanitize=address,undefined)
endif()

add_custom_target(fuzz_targets)
set_property(GLOBAL PROPERTY TALVERN_FUZZ_LIST "")
# The replay driver is one object library, compiled once and linked into every replay program.
if(NOT TALVERN_FUZZ AND NOT TALVERN_TARGET)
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
  if(TALVERN_FUZZ)
    set(exe fuzz_${name})
    add_executable(${exe} ${A_SOURCES})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${exe})
  else()
    set(exe fuzz_${name}_replay)
    add_executable(${exe} ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE fuzz_replay_main)
  endif()
  target_link_libraries(${exe} PRIVATE ${A_LINK})
  if(A_INCLUDE)
    target_include_directories(${exe} PRIVATE ${A_INCLUDE})
  endif()
  if(A_DEFINES)
    target_compile_definitions(${exe} PRIVATE ${A_DEFINES})
  endif()
  if(A_FIRMWARE)
    talvern_firmware_link(${exe})
    target_link_libraries(${exe} PRIVATE fuzz_halt_trap)
  endif()
  if(TALVERN_FUZZ)
    list(JOIN A_OPTIONS " " options)
    set_property(GLOBAL APPEND PROPERTY TALVERN_FUZZ_LIST
                 "${name}|$<TARGET_FILE:${exe}>|${corpus}|${dict}|${options}")
    return()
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

# A shared library leaves the sanitizer runtime's symbols to the program that loads it, so its
# --no-undefined (-z defs) is lifted in the fuzz build: -z undefs, added last, wins.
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
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL talvern_fuzz_allow_runtime_symbols ${CMAKE_SOURCE_DIR})
endif()
