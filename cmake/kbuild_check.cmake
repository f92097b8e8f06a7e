# Compile checks run as CTest tests: a kernel module folder (its Kbuild file and sources) built
# with kbuild against Debian's kernel headers (linux-headers-amd64). The folder is copied into
# the build tree and built there, so kbuild's output never lands in the source tree.
#
#   talvern_kbuild_check(<name> SOURCE_DIR <dir> [INCLUDE_DIRS <dir>...] [CFLAGS <flag>...]
#                        [EXPECT_OUTPUT <regex>])
#
# Registers the CTest test <name> (label "kernel"), which builds the module into
# ${CMAKE_CURRENT_BINARY_DIR}/<name> and fails when it does not compile, so CI fails with it;
# the custom target <name> (not part of "all") runs the same build by hand. EXPECT_OUTPUT
# turns the test around: it passes only when the build output matches the regex (for checks
# that a broken input is caught).
include_guard(GLOBAL)

set(TALVERN_KBUILD_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/kbuild_check_run.cmake")

# The kbuild tree: the newest /usr/src/linux-headers-* that holds a configured kernel build
# (looked for again when the cached one has gone, e.g. after a kernel-headers upgrade).
if(NOT TALVERN_KERNEL_BUILD_DIR OR NOT EXISTS "${TALVERN_KERNEL_BUILD_DIR}/Makefile")
  file(GLOB talvern_kbuild_candidates /usr/src/linux-headers-*/Module.symvers)
  set(talvern_kbuild_first "")
  if(talvern_kbuild_candidates)
    list(SORT talvern_kbuild_candidates COMPARE NATURAL ORDER DESCENDING)
    list(GET talvern_kbuild_candidates 0 talvern_kbuild_first)
    get_filename_component(talvern_kbuild_first "${talvern_kbuild_first}" DIRECTORY)
  endif()
  set(TALVERN_KERNEL_BUILD_DIR "${talvern_kbuild_first}" CACHE PATH
    "kbuild tree the kernel modules are built against" FORCE)
endif()

function(talvern_kbuild_check name)
  cmake_parse_arguments(A "" "SOURCE_DIR;EXPECT_OUTPUT" "INCLUDE_DIRS;CFLAGS" ${ARGN})
  if(NOT A_SOURCE_DIR)
    message(FATAL_ERROR "talvern_kbuild_check(${name}): SOURCE_DIR is required")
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
    -P "${TALVERN_KBUILD_CHECK_SCRIPT}")
  add_custom_target(${name} COMMAND ${cmd} VERBATIM)
  add_test(NAME ${name} COMMAND ${cmd})
  set_tests_properties(${name} PROPERTIES LABELS kernel TIMEOUT 600)
  if(A_EXPECT_OUTPUT)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${A_EXPECT_OUTPUT}")
  endif()
endfunction()
