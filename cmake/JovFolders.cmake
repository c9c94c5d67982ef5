# SPDX-License-Identifier: GPL-3.0-or-later
# jov_check_folders_added(<folder> [EXCEPT <names...>])
# Every folder in <folder> that has a CMakeLists.txt must have been added from
# the calling CMakeLists.txt: one that was not would drop out of the build
# and its tests out of the suite, with no error. EXCEPT names the folders a
# build leaves out on purpose (the tests when BUILD_TESTING is off).
function(jov_check_folders_added base)
  cmake_parse_arguments(F "" "" "EXCEPT" ${ARGN})
  get_property(added DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  file(GLOB candidates LIST_DIRECTORIES true ${base}/*)
  foreach(dir IN LISTS candidates)
    get_filename_component(name ${dir} NAME)
    if(EXISTS ${dir}/CMakeLists.txt AND NOT dir IN_LIST added AND NOT name IN_LIST F_EXCEPT)
      message(FATAL_ERROR "${dir} has a CMakeLists.txt but is not added: list it with add_subdirectory")
    endif()
  endforeach()
endfunction()
