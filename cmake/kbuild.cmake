# Linux kernel modules built with kbuild against Debian's kernel headers (linux-headers-amd64).
# A module's sources are copied into the build tree and built there, so kbuild's output never
# lands in the source tree.
#
#   talvern_kbuild_module(<name> SOURCE_DIR <dir> [INCLUDE_DIRS <dir>...] [CFLAGS <flag>...]
#                         [TEST] [EXPECT_OUTPUT <regex>])
#
# Adds the target <name> (not part of "all") that builds the module into
# ${CMAKE_CURRENT_BINARY_DIR}/<name>. TEST also registers the build as the CTest test <name>,
# so CI fails when the module stops compiling. EXPECT_OUTPUT turns the test around: it passes
# only when the build output matches the regex (for checks that a broken input is caught).
include_guard(GLOBAL)

set(TALVERN_KBUILD_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/kbuild_run.cmake")

# The kbuild tree: the newest /usr/src/linux-headers-* that holds a configured kernel build.
if(NOT TALVERN_KERNEL_BUILD_DIR)
  file(GLOB talvern_kbuild_candidates LIST_DIRECTORIES true /usr/src/linux-headers-*/Module.symvers)
  set(talvern_kbuild_first "")
  if(talvern_kbuild_candidates)
    list(SORT talvern_kbuild_candidates COMPARE NATURAL ORDER DESCENDING)
    list(GET talvern_kbuild_candidates 0 talvern_kbuild_first)
    get_filename_component(talvern_kbuild_first "${talvern_kbuild_first}" DIRECTORY)
  endif()
  set(TALVERN_KERNEL_BUILD_DIR "${talvern_kbuild_first}" CACHE PATH
    "kbuild tree the kernel modules are built against")
endif()

function(talvern_kbuild_module name)
  cmake_parse_arguments(A "TEST" "SOURCE_DIR;EXPECT_OUTPUT" "INCLUDE_DIRS;CFLAGS" ${ARGN})
  if(NOT A_SOURCE_DIR)
    message(FATAL_ERROR "talvern_kbuild_module(${name}): SOURCE_DIR is required")
  endif()
  set(kcflags "")
  foreach(dir IN LISTS A_INCLUDE_DIRS)
    list(APPEND kcflags "-I${dir}")
  endforeach()
  list(APPEND kcflags ${A_CFLAGS})
  if(TALVERN_WERROR)
    list(APPEND kcflags -Werror)
  endif()
  list(JOIN kcflags " " kcflags)
  set(cmd ${CMAKE_COMMAND}
    "-DSOURCE_DIR=${A_SOURCE_DIR}"
    "-DBUILD_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}"
    "-DKERNEL_DIR=${TALVERN_KERNEL_BUILD_DIR}"
    "-DKCFLAGS=${kcflags}"
    -P "${TALVERN_KBUILD_SCRIPT}")
  add_custom_target(${name} COMMAND ${cmd} VERBATIM)
  if(A_TEST)
    add_test(NAME ${name} COMMAND ${cmd})
    set_tests_properties(${name} PROPERTIES LABELS kernel TIMEOUT 600)
    if(A_EXPECT_OUTPUT)
      set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${A_EXPECT_OUTPUT}")
    endif()
  endif()
endfunction()
