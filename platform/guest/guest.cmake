# Tests that run inside a Linux guest: Debian's kernel in qemu-system-x86_64 (software
# emulation) with an initramfs of busybox, the kernel's V4L2 and media modules, our modules,
# v4l-utils and the guest test programs. One boot runs every guest test program, each within a
# bound grown from the guest's boot time (init, run-guest); each test case is a CTest test that
# reports its result from that boot's console log, and guest.program.<name> reports how each
# program ended.
#
#   talvern_guest_module(<kbuild target>)   the module goes into the guest's /modules
#   talvern_guest_test(<name> SOURCES ... [LINK ...])
#                                           a GoogleTest program run in the guest
#   talvern_guest_core(<target>)            a firmware core program (corefirm_<N>) that the
#                                           guest starts before the tests and stops after
#   talvern_guest_file(<file> <guest path> [DEPENDS <target>...])
#                                           a data file the build writes, at its guest path
include_guard(GLOBAL)

# Cached, so that every folder and the deferred finish see them.
set(TALVERN_GUEST_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "guest harness scripts")
set(TALVERN_GUEST_BUILD "${CMAKE_BINARY_DIR}/guest" CACHE INTERNAL "guest build folder")
set(TALVERN_GUEST_LOG "${TALVERN_GUEST_BUILD}/console.log" CACHE INTERNAL "guest console log")

function(talvern_guest_module target)
  set_property(GLOBAL APPEND PROPERTY TALVERN_GUEST_MODULES ${target})
endfunction()

function(talvern_guest_core target)
  if(NOT TALVERN_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY TALVERN_GUEST_CORES ${target})
  endif()
endfunction()

function(talvern_guest_file file to)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TALVERN_GUEST_FILES "${file}:${to}")
  set_property(GLOBAL APPEND PROPERTY TALVERN_GUEST_FILE_SOURCES "${file}")
  set_property(GLOBAL APPEND PROPERTY TALVERN_GUEST_FILE_TARGETS ${A_DEPENDS})
endfunction()

function(talvern_guest_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  if(TALVERN_SANITIZE)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK} talvern_guest_env GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_compile_options(${name} PRIVATE ${TALVERN_TEST_OPTIMISE})
  # The host tests' precompiled GoogleTest (cmake/talvern.cmake).
  talvern_test_pch(${name} host)
  # Listing runs the program on the host; a test case reads its result from the guest's log.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${TALVERN_GUEST_DIR}/guest-result;${TALVERN_GUEST_LOG}")
  set_property(GLOBAL APPEND PROPERTY TALVERN_GUEST_TESTS ${name})
  add_test(NAME guest.program.${name}
    COMMAND "${TALVERN_GUEST_DIR}/guest-result" "${TALVERN_GUEST_LOG}" --program ${name})
  set_tests_properties(guest.program.${name} PROPERTIES
    FIXTURES_REQUIRED guest LABELS guest TIMEOUT 30)
  include(GoogleTest)
  gtest_discover_tests(${name}
    PROPERTIES LABELS guest FIXTURES_REQUIRED guest TIMEOUT 30
    DISCOVERY_TIMEOUT 60)
endfunction()

# Called once every folder is configured: the initramfs of all guest modules and tests, and
# the boot that runs them.
function(_talvern_guest_finish)
  get_property(modules GLOBAL PROPERTY TALVERN_GUEST_MODULES)
  get_property(tests GLOBAL PROPERTY TALVERN_GUEST_TESTS)
  get_property(cores GLOBAL PROPERTY TALVERN_GUEST_CORES)
  get_property(files GLOBAL PROPERTY TALVERN_GUEST_FILES)
  get_property(file_sources GLOBAL PROPERTY TALVERN_GUEST_FILE_SOURCES)
  get_property(file_targets GLOBAL PROPERTY TALVERN_GUEST_FILE_TARGETS)
  if(NOT tests)
    return()
  endif()
  set(module_files "")
  foreach(m IN LISTS modules)
    get_target_property(ko ${m} KBUILD_MODULE_FILE)
    list(APPEND module_files "${ko}")
  endforeach()
  set(test_files "")
  foreach(t IN LISTS tests)
    list(APPEND test_files "$<TARGET_FILE:${t}>")
  endforeach()
  set(core_files "")
  foreach(c IN LISTS cores)
    list(APPEND core_files "$<TARGET_FILE:${c}>")
  endforeach()
  list(JOIN core_files "," core_arg)
  list(JOIN module_files "," module_arg)
  list(JOIN test_files "," test_arg)
  list(JOIN files "," file_arg)

  set(initramfs "${TALVERN_GUEST_BUILD}/initramfs.cpio.gz")
  add_custom_command(OUTPUT "${initramfs}"
    COMMAND "${TALVERN_GUEST_DIR}/make-initramfs" --out "${initramfs}"
            --kernel-modules "${TALVERN_KERNEL_MODULES}" --modules "${module_arg}"
            --cores "${core_arg}" --board "$<TARGET_FILE:guest_soc_board>" --tests "${test_arg}" --init "${TALVERN_GUEST_DIR}/init"
            --files "${file_arg}"
    # The modules' files too: a kbuild target is no file the command would otherwise follow.
    DEPENDS ${modules} ${module_files} ${cores} guest_soc_board ${tests} "${TALVERN_GUEST_DIR}/make-initramfs" "${TALVERN_GUEST_DIR}/init"
            ${file_targets} ${file_sources}
            "${TALVERN_GUEST_DIR}/start-core" "${TALVERN_GUEST_DIR}/job-lib"
    COMMENT "guest initramfs"
    VERBATIM)
  add_custom_target(guest_initramfs ALL DEPENDS "${initramfs}")

  add_test(NAME guest.boot
    COMMAND "${TALVERN_GUEST_DIR}/run-guest" --kernel "${TALVERN_KERNEL_IMAGE}"
            --initramfs "${initramfs}" --log "${TALVERN_GUEST_LOG}")
  # run-guest bounds every step by the guest's measured speed; the test's own limit only backs
  # it up, so that a slow machine is slower rather than failed.
  set_tests_properties(guest.boot PROPERTIES FIXTURES_SETUP guest LABELS guest TIMEOUT 10800)
  add_test(NAME guest.kernel_log
    COMMAND "${TALVERN_GUEST_DIR}/guest-result" "${TALVERN_GUEST_LOG}" --kernel-log
            "${TALVERN_GUEST_DIR}/kernel-log-expected")
  set_tests_properties(guest.kernel_log PROPERTIES FIXTURES_REQUIRED guest LABELS guest TIMEOUT 30)
endfunction()
