# sorvel_add_test(<class> [FOLDER <folder>] [SOURCES <file>...] [TARGET <target>]
#                 [LIBS <lib>...] [GTEST] [COMMAND <command>...] [LABELS <label>...]
#                 [PROPERTIES <property> <value>...])
#
# Registers the test <folder>_<class> with the CTest label <folder>, so that
# `ctest -L handoff` (or -R handoff) finds every test of a part. The folder is
# the one the test sits in, without its tests/ (core, desktop, handoff,
# dubbing, recording, player), unless FOLDER names another.
#
# With SOURCES, or none and no COMMAND, it builds the program <target>
# (default: the test's name) and runs it, from <class>_test.cpp unless
# SOURCES names the files.
# GTEST lists the GoogleTest cases one by one, as <folder>_<class>.<Case>.
# COMMAND runs a command instead (a script test); it may use the program.
# LABELS adds to the folder's label; PROPERTIES go to set_tests_properties.
function(sorvel_add_test class)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST" "FOLDER;TARGET"
                        "SOURCES;LIBS;COMMAND;LABELS;PROPERTIES")
  if(NOT arg_FOLDER)
    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/tests$" "" here "${here}")
    get_filename_component(arg_FOLDER "${here}" NAME)
  endif()
  set(name ${arg_FOLDER}_${class})
  if(NOT arg_TARGET)
    set(arg_TARGET ${name})
  endif()

  if(NOT arg_SOURCES AND NOT arg_COMMAND)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${class}_test.cpp)
      message(FATAL_ERROR "sorvel_add_test(${class}): no ${class}_test.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set(arg_SOURCES ${class}_test.cpp)
  endif()
  if(arg_SOURCES)
    add_executable(${arg_TARGET} ${arg_SOURCES})
    target_link_libraries(${arg_TARGET} PRIVATE ${arg_LIBS})
  endif()

  set(labels ${arg_FOLDER} ${arg_LABELS})
  if(arg_GTEST AND NOT CMAKE_CROSSCOMPILING)
    # One CTest entry per case. Cross-compiled, one entry per program: listing
    # the cases at build time would start the emulator for every program.
    gtest_discover_tests(${arg_TARGET} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 30
                         PROPERTIES LABELS "${labels}" ${arg_PROPERTIES})
    return()
  endif()
  if(arg_COMMAND)
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${arg_TARGET})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ${arg_PROPERTIES})
endfunction()
