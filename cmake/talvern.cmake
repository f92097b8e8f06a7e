# Shared build rules. Every component folder holds a CMakeLists.txt and is found by
# talvern_discover(); components never edit the top-level file to be built.

if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
  set(TALVERN_TARGET ON)
else()
  set(TALVERN_TARGET OFF)
endif()

set(TALVERN_WARNINGS -Wall -Wextra)
if(TALVERN_WERROR)
  list(APPEND TALVERN_WARNINGS -Werror)
endif()
add_compile_options(${TALVERN_WARNINGS})
# Source paths in assertion messages read as in the tree, not as on the build machine.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

# The host links with lld where it is installed (scripts/packages/base.txt): a test program
# links in a third of ld.bfd's CPU time, the sanitizer builds' most of all.
if(NOT TALVERN_TARGET)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TALVERN_HAVE_LLD)
  if(TALVERN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(TALVERN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TALVERN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TALVERN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TALVERN_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Adds every folder below the given roots that has a CMakeLists.txt; a folder that has one
# is responsible for its own children (it may call talvern_discover on them).
function(talvern_discover)
  foreach(root IN LISTS ARGN)
    set(abs "${CMAKE_CURRENT_SOURCE_DIR}/${root}")
    if(NOT IS_DIRECTORY "${abs}")
      continue()
    endif()
    if(EXISTS "${abs}/CMakeLists.txt")
      add_subdirectory("${abs}")
      continue()
    endif()
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${abs}/*")
    list(SORT children)
    set(dirs "")
    foreach(child IN LISTS children)
      if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}")
        list(APPEND dirs "${child}")
      endif()
    endforeach()
    if(dirs)
      talvern_discover(${dirs})
    endif()
  endforeach()
endfunction()

# talvern_shared_library(name DESCRIPTION text SOURCES ... HEADERS ... [OBJECTS]
#                        [VERSION 1.0.0] [SOVERSION 1] [LINK libs] [LINK_PRIVATE libs]
#                        [REQUIRES pkg...] [LIBS_PRIVATE flags...] [HEADER_CHECK file.c]
#                        [FROM_PROCESS symbol...] [OUTPUT_NAME file])
# A host shared library libNAME.so.SOVERSION that exports only what it marks, links with no
# undefined symbol, and installs as component NAME: the library, HEADERS in include/NAME and a
# pkg-config file NAME.pc (REQUIRES, LIBS_PRIVATE) that finds its prefix from where it lies, so an
# installed tree can be moved. Public headers are found in include/ beside the CMakeLists.txt.
# OBJECTS builds the code once as NAME_objects too, for tests of internal parts to link;
# HEADER_CHECK compiles a C file that includes the public headers as C.
# FROM_PROCESS names the symbols the library takes, undefined, from the libraries already loaded
# in the process instead of naming their library as a dependency: every symbol is then bound
# at load time (-z now), so a missing one fails the load, and the test NAME_undefined_symbols
# checks that these are its only undefined symbols besides the C library's.
# OUTPUT_NAME names the library file, its headers' folder and its pkg-config file where the
# target name is taken (by a tool of the same name).
function(talvern_shared_library name)
  cmake_parse_arguments(A "OBJECTS" "DESCRIPTION;VERSION;SOVERSION;HEADER_CHECK;OUTPUT_NAME"
    "SOURCES;HEADERS;LINK;LINK_PRIVATE;REQUIRES;LIBS_PRIVATE;FROM_PROCESS" ${ARGN})
  if(NOT A_DESCRIPTION OR NOT A_SOURCES)
    message(FATAL_ERROR "talvern_shared_library(${name}): DESCRIPTION and SOURCES are required")
  endif()
  if(NOT A_VERSION)
    set(A_VERSION 1.0.0)
  endif()
  if(NOT A_SOVERSION)
    string(REGEX MATCH "^[0-9]+" A_SOVERSION "${A_VERSION}")
  endif()
  include(GNUInstallDirs)
  set(targets ${name})
  set(pkg ${name})
  if(A_OUTPUT_NAME)
    set(pkg ${A_OUTPUT_NAME})
  endif()
  if(A_OBJECTS)
    add_library(${name}_objects OBJECT ${A_SOURCES})
    add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
    list(APPEND targets ${name}_objects)
    set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    add_library(${name} SHARED ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  foreach(target IN LISTS targets)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${target} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${pkg}>)
    target_link_libraries(${target} PUBLIC ${A_LINK} PRIVATE ${A_LINK_PRIVATE})
  endforeach()
  set_target_properties(${name} PROPERTIES VERSION ${A_VERSION} SOVERSION ${A_SOVERSION} OUTPUT_NAME ${pkg})
  if(A_FROM_PROCESS)
    target_link_options(${name} PRIVATE -Wl,-z,now)
    # A program keeps the libraries it links that only this one calls: ld.bfd's --as-needed
    # counts a shared library's references, lld's and gold's only the program's own.
    target_link_options(${name} INTERFACE LINKER:--no-as-needed)
    list(JOIN A_FROM_PROCESS "," from_process)
    # Symbols of the project's own libraries it links are resolved through them.
    set(providers "")
    foreach(lib IN LISTS A_LINK A_LINK_PRIVATE)
      if(TARGET ${lib})
        get_target_property(type ${lib} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
          list(APPEND providers $<TARGET_FILE:${lib}>)
        endif()
      elseif(lib MATCHES "^[A-Za-z0-9_]+$")
        # A library of a folder configured later (frameworks after outside).
        list(APPEND providers $<$<TARGET_EXISTS:${lib}>:$<TARGET_FILE:${lib}>>)
      endif()
    endforeach()
    list(JOIN providers "," providers)
    add_test(NAME ${name}_undefined_symbols COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${name}>
      -DEXPECTED=${from_process} -DPROVIDERS=${providers} -DNM=${CMAKE_NM}
      -P ${PROJECT_SOURCE_DIR}/cmake/check_undefined.cmake)
  else()
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()

  if(A_HEADER_CHECK)
    add_library(${name}_header_check_c OBJECT ${A_HEADER_CHECK})
    target_link_libraries(${name}_header_check_c PRIVATE ${name})
    target_compile_options(${name}_header_check_c PRIVATE -pedantic)
  endif()

  install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${pkg}
    NAMELINK_COMPONENT ${pkg})
  install(FILES ${A_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${pkg} COMPONENT ${pkg})
  file(RELATIVE_PATH pc_prefix "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
  set(pc_requires "")
  if(A_REQUIRES)
    list(JOIN A_REQUIRES " " joined)
    set(pc_requires "Requires: ${joined}\n")
  endif()
  set(pc_libs_private "")
  if(A_LIBS_PRIVATE)
    list(JOIN A_LIBS_PRIVATE " " joined)
    set(pc_libs_private "Libs.private: ${joined}\n")
  endif()
  set(name ${pkg})  # the pkg-config file's Name and -l
  configure_file(${PROJECT_SOURCE_DIR}/cmake/talvern.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pkg}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pkg}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT ${pkg})
endfunction()

# Firmware code: no exceptions, no RTTI; on the host everything it addresses must lie below
# 4 GB, so it is built and linked without PIE.
set(TALVERN_FIRMWARE_CXX_FLAGS -fno-exceptions -fno-rtti)
if(TALVERN_TARGET)
  set(TALVERN_FIRMWARE_FLAGS -ffunction-sections -fdata-sections)
else()
  set(TALVERN_FIRMWARE_FLAGS -fno-pie)
endif()

# talvern_firmware_library(name [INTERFACE] SOURCES ... [PUBLIC_INCLUDE dirs] [LINK libs])
function(talvern_firmware_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_INCLUDE;LINK;DEFINES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE ${TALVERN_FIRMWARE_FLAGS}
    $<$<COMPILE_LANGUAGE:CXX>:${TALVERN_FIRMWARE_CXX_FLAGS}>)
  if(A_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${A_PUBLIC_INCLUDE})
  endif()
  if(A_DEFINES)
    target_compile_definitions(${name} PUBLIC ${A_DEFINES})
  endif()
  if(A_LINK)
    target_link_libraries(${name} PUBLIC ${A_LINK})
  endif()
endfunction()

# A host executable that links firmware code (the core programs and firmware tests).
function(talvern_firmware_link name)
  target_compile_options(${name} PRIVATE -fno-pie)
  target_link_options(${name} PRIVATE -no-pie)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

# talvern_test(name SOURCES ... [LINK libs] [FIRMWARE] [NO_PCH] [NO_UNITY] [LABELS l...]
#              [SANITIZE address|thread ...] [SEQUENTIAL sources...] [PROCESS_PER_CASE])
# One GoogleTest program; its cases are registered with CTest one by one (a sanitizer build
# registers the program as one test, see below). SANITIZE names the sanitizer builds whose CI
# run includes it: address (ASan+UBSan) for code that parses outside input or manages memory;
# thread (TSan) only where threads meet: the test starts threads, or
# the code's own threads (tasks, the interrupt thread, a model's timed thread) run while the
# test or another task touches the same state. TSan finds nothing in one thread at a time, and
# a task a test runs while it waits is one thread at a time. SEQUENTIAL names the test sources
# of a program whose cases are all such: the thread-sanitizer build leaves them out of it.
set_property(GLOBAL PROPERTY TALVERN_SANITIZE_TARGETS "")
option(TALVERN_TEST_PER_PROGRAM "Register each test program as one CTest test, as the sanitizer builds do" OFF)

# The test programs share one precompiled header of GoogleTest and the standard headers most
# tests use: about two CPU-seconds of parsing saved in every test source. Built once per set of
# flags a test may have: the firmware tests are built without PIE. NO_PCH leaves a test without
# it: with GoogleTest precompiled, GCC 12 reports libstdc++'s own string copies in a few sources
# as out of bounds (-Warray-bounds, a false report that the same source without it never gets).
set(TALVERN_TEST_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring> <functional>
  <map> <memory> <string> <vector>)
function(talvern_test_pch name flavour)
  set(pch talvern_test_pch_${flavour})
  if(NOT TARGET ${pch})
    set(source ${CMAKE_BINARY_DIR}/talvern_test_pch.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// The precompiled header's own translation unit.\n")
    endif()
    add_library(${pch} STATIC ${source})
    target_link_libraries(${pch} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(${pch} PRIVATE ${TALVERN_TEST_OPTIMISE})
    set_target_properties(${pch} PROPERTIES TALVERN_NO_COVERAGE ON)
    target_precompile_headers(${pch} PRIVATE ${TALVERN_TEST_PCH_HEADERS})
    if(flavour STREQUAL "firmware")
      target_compile_options(${pch} PRIVATE -fno-pie)
      set_target_properties(${pch} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM ${pch})
  # ccache takes sources with a precompiled header only with this sloppiness.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(${pch} ${name} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()

# A program's test sources are compiled together, a batch of them in one translation unit: the
# headers and the templates they share (GoogleTest's assertions, the fixtures) are then parsed
# and optimised once per batch instead of once per source, about a third of a test program's
# compile time. So the sources of a program keep their file-local names distinct. NO_UNITY
# compiles each source alone. A program of one source is compiled as it stands: GCC reports
# unused file-local constants only in the file it was given.
set(TALVERN_TEST_UNITY_BATCH 8)

# Test programs' own sources are compiled for debugging rather than speed in the optimised
# builds: the code under test (libraries, models, fixtures' libraries) keeps the build's
# optimisation, while a test body, mostly GoogleTest's expanded assertions run once each, took
# half its compile time in the optimiser. A Debug build keeps its -O0.
set(TALVERN_TEST_OPTIMISE $<$<NOT:$<CONFIG:Debug>>:-Og>)

function(talvern_test name)
  cmake_parse_arguments(A "FIRMWARE;NO_PCH;NO_UNITY;PROCESS_PER_CASE" "TIMEOUT" "SOURCES;LINK;LABELS;SANITIZE;INCLUDE;SEQUENTIAL"
    ${ARGN})
  foreach(source IN LISTS A_SEQUENTIAL)
    if(NOT source IN_LIST A_SOURCES)
      message(FATAL_ERROR "talvern_test(${name}): SEQUENTIAL ${source} is not one of its SOURCES")
    endif()
  endforeach()
  if(TALVERN_SANITIZE STREQUAL "thread" AND A_SEQUENTIAL)
    list(REMOVE_ITEM A_SOURCES ${A_SEQUENTIAL})
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_options(${name} PRIVATE ${TALVERN_TEST_OPTIMISE})
  # No fuzz program links a test's own sources: no fuzzer coverage for them (talvern_fuzz.cmake).
  set_target_properties(${name} PROPERTIES TALVERN_NO_COVERAGE ON)
  list(LENGTH A_SOURCES source_count)
  if(source_count GREATER 1 AND NOT A_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TALVERN_TEST_UNITY_BATCH})
    # GCC takes the included sources for headers and reports a fixture of an anonymous
    # namespace as a base of the tests' classes; in a batch both are the source's own.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(A_INCLUDE)
    target_include_directories(${name} PRIVATE ${A_INCLUDE})
  endif()
  if(A_FIRMWARE)
    talvern_firmware_link(${name})
  endif()
  if(A_NO_PCH)
  elseif(A_FIRMWARE)
    talvern_test_pch(${name} firmware)
  else()
    talvern_test_pch(${name} host)
  endif()
  # sanitize_address / sanitize_thread name the sanitizer runs a test is in (in the host build,
  # ctest -N -L sanitize_thread lists them); a sanitizer build labels only its own, so that
  # -L sanitize there matches just what it built.
  set(labels ${A_LABELS})
  foreach(san IN LISTS A_SANITIZE)
    if(NOT san MATCHES "^(address|thread)$")
      message(FATAL_ERROR "talvern_test(${name}): SANITIZE takes address and thread, not '${san}'")
    endif()
    if(NOT TALVERN_SANITIZE OR san STREQUAL TALVERN_SANITIZE)
      list(APPEND labels sanitize_${san})
    endif()
  endforeach()
  if(TALVERN_SANITIZE AND TALVERN_SANITIZE IN_LIST A_SANITIZE)
    list(APPEND labels sanitize)
    set_property(GLOBAL APPEND PROPERTY TALVERN_SANITIZE_TARGETS ${name})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  if((TALVERN_SANITIZE OR TALVERN_TEST_PER_PROGRAM) AND NOT A_PROCESS_PER_CASE)
    # A sanitizer build, and a host build with TALVERN_TEST_PER_PROGRAM (CI), runs a program's
    # cases in one process, as one test: a process's start and the program's set-up cost more
    # than most of its cases (a developer's host build runs each case alone, by name). The
    # failed cases are named in the program's output. PROCESS_PER_CASE keeps a process per case
    # where cases leave threads behind. The bound is a guard against a hang, not a timing check.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 1200)
    return()
  endif()
  set(props TIMEOUT ${A_TIMEOUT})
  if(labels)
    # gtest_discover_tests splits its properties on ";"; ctest -L matches labels as a regex.
    list(JOIN labels "," joined)
    list(APPEND props LABELS "${joined}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES ${props} DISCOVERY_TIMEOUT 60)
endfunction()
