# Linux kernel modules built with kbuild against Debian's kernel headers.
#
# The kernel is the one of Debian's linux-image-amd64 package; its headers must be those of
# linux-headers-amd64 for the same release, so that the modules load into the kernel the guest
# tests boot. Included once (include_guard) by every folder that builds a module.
#
#   talvern_kbuild_module(<target> MODULE <name> SOURCES <.c files>
#                         [HEADERS <files>] [INCLUDES <dirs>] [DEFINES <NAME[=value]>...]
#                         [SYMBOLS <kbuild targets whose exports it uses>] [NO_ALL])
#
# builds <name>.ko with warnings (W=1) as errors into ${CMAKE_CURRENT_BINARY_DIR}/<target>/;
# the target's properties KBUILD_MODULE_FILE and KBUILD_SYMVERS name the module and its
# Module.symvers. A single source named <name>.c makes a one-file module; otherwise the sources
# are linked into <name>.ko. (Compile-only checks run as tests: kbuild_check.cmake.)
include_guard(GLOBAL)

function(_talvern_kernel_find)
  if(DEFINED TALVERN_KERNEL_RELEASE)
    return()
  endif()
  set(release "")
  execute_process(COMMAND dpkg-query -W "-f=\${Depends}" linux-image-amd64
    OUTPUT_VARIABLE image_deps ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg-query -W "-f=\${Depends}" linux-headers-amd64
    OUTPUT_VARIABLE header_deps ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "linux-image-([^ ,]+)" image_match "${image_deps}")
  set(image_release "${CMAKE_MATCH_1}")
  string(REGEX MATCH "linux-headers-([^ ,]+)" header_match "${header_deps}")
  set(header_release "${CMAKE_MATCH_1}")
  if(NOT image_release OR NOT header_release)
    message(FATAL_ERROR "kbuild: Debian's linux-image-amd64 and linux-headers-amd64 are needed "
      "(scripts/ensure-packages installs them)")
  endif()
  if(NOT image_release STREQUAL header_release)
    message(FATAL_ERROR "kbuild: kernel image ${image_release} and headers ${header_release} differ")
  endif()
  set(build_dir "/lib/modules/${image_release}/build")
  set(image "/boot/vmlinuz-${image_release}")
  if(NOT EXISTS "${build_dir}/Makefile" OR NOT EXISTS "${image}")
    message(FATAL_ERROR "kbuild: ${build_dir} or ${image} is missing")
  endif()
  set(TALVERN_KERNEL_RELEASE "${image_release}" CACHE INTERNAL "kernel release of linux-image-amd64")
  set(TALVERN_KERNEL_KBUILD "${build_dir}" CACHE INTERNAL "kbuild tree of that kernel")
  set(TALVERN_KERNEL_IMAGE "${image}" CACHE INTERNAL "that kernel's image")
  set(TALVERN_KERNEL_MODULES "/lib/modules/${image_release}" CACHE INTERNAL "that kernel's modules")
endfunction()
_talvern_kernel_find()

cmake_host_system_information(RESULT _talvern_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(_talvern_cores GREATER 4)
  set(_talvern_cores 4)
endif()
set(TALVERN_KBUILD_JOBS ${_talvern_cores} CACHE INTERNAL "parallel jobs of one kbuild run")

function(talvern_kbuild_module target)
  cmake_parse_arguments(A "NO_ALL" "MODULE" "SOURCES;HEADERS;INCLUDES;DEFINES;SYMBOLS" ${ARGN})
  if(NOT A_MODULE OR NOT A_SOURCES)
    message(FATAL_ERROR "talvern_kbuild_module(${target}): MODULE and SOURCES are required")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(MAKE_DIRECTORY "${dir}")

  # kbuild writes its objects beside the sources: the module's folder in the build tree holds
  # links to them and the generated Kbuild file.
  set(objects "")
  set(depends "")
  foreach(src IN LISTS A_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE)
    get_filename_component(base "${src}" NAME_WE)
    file(CREATE_LINK "${abs}" "${dir}/${base}.c" SYMBOLIC)
    list(APPEND objects "${base}.o")
    list(APPEND depends "${abs}")
  endforeach()
  foreach(hdr IN LISTS A_HEADERS)
    get_filename_component(abs "${hdr}" ABSOLUTE)
    list(APPEND depends "${abs}")
  endforeach()

  set(flags "-Werror")
  foreach(inc IN LISTS A_INCLUDES)
    get_filename_component(abs "${inc}" ABSOLUTE)
    string(APPEND flags " -I${abs}")
  endforeach()
  foreach(def IN LISTS A_DEFINES)
    string(APPEND flags " -D${def}")
  endforeach()
  list(JOIN objects " " object_list)
  if(objects STREQUAL "${A_MODULE}.o")
    set(kbuild "obj-m := ${A_MODULE}.o\n")
  else()
    set(kbuild "obj-m := ${A_MODULE}.o\n${A_MODULE}-y := ${object_list}\n")
  endif()
  string(APPEND kbuild "ccflags-y := ${flags}\n")
  file(CONFIGURE OUTPUT "${dir}/Kbuild" CONTENT "${kbuild}")

  set(symvers "")
  set(symbol_targets "")
  foreach(dep IN LISTS A_SYMBOLS)
    list(APPEND symvers "${CMAKE_BINARY_DIR}/kbuild-symvers/${dep}/Module.symvers")
    list(APPEND symbol_targets ${dep})
  endforeach()
  list(JOIN symvers " " symvers_list)

  set(ko "${dir}/${A_MODULE}.ko")
  set(own_symvers "${CMAKE_BINARY_DIR}/kbuild-symvers/${target}/Module.symvers")
  add_custom_command(OUTPUT "${ko}"
    COMMAND make -s -j${TALVERN_KBUILD_JOBS} -C ${TALVERN_KERNEL_KBUILD} M=${dir} W=1
            "KBUILD_EXTRA_SYMBOLS=${symvers_list}" modules
    COMMAND ${CMAKE_COMMAND} -E copy "${dir}/Module.symvers" "${own_symvers}"
    DEPENDS ${depends} "${dir}/Kbuild" ${symvers} ${symbol_targets}
    BYPRODUCTS "${own_symvers}"
    COMMENT "kbuild ${A_MODULE}.ko"
    VERBATIM)
  if(A_NO_ALL OR TALVERN_SANITIZE)
    add_custom_target(${target} DEPENDS "${ko}")
  else()
    add_custom_target(${target} ALL DEPENDS "${ko}")
  endif()
  set_target_properties(${target} PROPERTIES KBUILD_MODULE_FILE "${ko}" KBUILD_SYMVERS "${own_symvers}")
endfunction()
