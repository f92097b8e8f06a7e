# Runs kbuild on a copy of a module's sources (cmake -P; see kbuild_check.cmake).
#   -DSOURCE_DIR=<module sources> -DBUILD_DIR=<copy> -DKERNEL_DIR=<kbuild tree> -DKCFLAGS=<flags>
if(NOT KERNEL_DIR OR NOT EXISTS "${KERNEL_DIR}/Makefile")
  message(FATAL_ERROR "no kbuild tree found ('${KERNEL_DIR}'): install linux-headers-amd64")
endif()
file(REMOVE_RECURSE "${BUILD_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${BUILD_DIR}")
execute_process(
  COMMAND make -C "${KERNEL_DIR}" "M=${BUILD_DIR}" "KCFLAGS=${KCFLAGS}" modules
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kbuild of ${SOURCE_DIR} failed: ${result}")
endif()
