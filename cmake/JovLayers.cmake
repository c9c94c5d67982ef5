# SPDX-License-Identifier: GPL-3.0-or-later
# The link graph of the program's own libraries has no cycle, rack/ links no
# subsystem, nothing links the shell, which is the top, and the platform links
# nothing of the program (its data in resources/ included); and each library
# links everything it calls, so the graph checked here is the real one.

# The library targets (jov_*) made in a folder and the folders under it.
function(_jov_library_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^jov_" AND type MATCHES "LIBRARY$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _jov_library_targets(${subfolder} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# jov_check_layers(<subsystem libraries...>)
function(jov_check_layers)
  _jov_library_targets(${PROJECT_SOURCE_DIR} libraries)
  _jov_check_links("${libraries}")
  foreach(origin IN LISTS libraries)
    get_target_property(direct ${origin} LINK_LIBRARIES)
    foreach(dependency IN LISTS direct)
      if(dependency STREQUAL "jov_shell")
        message(FATAL_ERROR "${origin} links jov_shell: the shell is the top, nothing links it")
      endif()
      if(origin STREQUAL "jov_rack" AND dependency IN_LIST ARGN)
        message(FATAL_ERROR "jov_rack links ${dependency}: the subsystems stand on rack/, not under it")
      endif()
    endforeach()
    # Everything the library reaches; reaching itself is a cycle.
    set(stack ${origin})
    set(seen "")
    while(stack)
      list(POP_BACK stack current)
      get_target_property(links ${current} LINK_LIBRARIES)
      foreach(dependency IN LISTS links)
        if(dependency STREQUAL origin)
          message(FATAL_ERROR "link cycle: ${origin} reaches itself through ${current}")
        endif()
        if(TARGET ${dependency} AND dependency MATCHES "^jov_" AND NOT dependency IN_LIST seen)
          list(APPEND seen ${dependency})
          list(APPEND stack ${dependency})
        endif()
      endforeach()
    endwhile()
    get_target_property(origin_folder ${origin} SOURCE_DIR)
    if(origin_folder MATCHES "^${PROJECT_SOURCE_DIR}/platform/")
      foreach(dependency IN LISTS seen)
        get_target_property(folder ${dependency} SOURCE_DIR)
        if(NOT folder MATCHES "^${PROJECT_SOURCE_DIR}/platform/")
          message(FATAL_ERROR "${origin} reaches ${dependency}: the platform stands on none of the program's libraries")
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

# Each library, whole, linked on its own with what it declares it links and
# nothing else, into a program of no code of its own: a call into a library it
# does not link (one that resolves in the program only because the shell links
# both) is an undefined reference there and fails the build. A program rather
# than a shared object, so the libraries' code links as it is built; a
# program's link takes no undefined symbol, as --no-undefined says. The
# programs belong to the default build, so the check runs with every build;
# they are named link_check_<library> and installed nowhere.
function(_jov_check_links libraries)
  # The tests' main is a program's own part, not a library of the program.
  list(REMOVE_ITEM libraries jov_test_main)
  foreach(library IN LISTS libraries)
    # Objects are checked in the check of the library that links them.
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      continue()
    endif()
    set(check link_check_${library})
    add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    target_link_options(${check} PRIVATE -Wl,--no-undefined)
    set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/link_check)
  endforeach()
endfunction()
