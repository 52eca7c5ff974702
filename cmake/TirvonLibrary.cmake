# tn_library(<name> DEPS <libs...> PRIVATE_DEPS <libs...>): one static library
# per subsystem folder, made of every .cpp below the folder. Headers are
# included by folder, e.g. "model/element.h", so the include root is the source
# tree. PRIVATE_DEPS stay out of the users' include path: a folder that must not
# see Qt cannot include it through the platform layer.
function(tn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # A subfolder with a CMakeLists.txt of its own is a library of its own
  # (render/view holds the Qt view classes beside the headless core).
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list_file ${own_lists})
    get_filename_component(sub_dir "${list_file}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub_dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tn_test(<name> DEPS <libs...>): one GoogleTest program made of every .cpp in
# the calling folder, with the shared test main. It depends on the files the
# build puts beside the program (tn_program_data, tests/CMakeLists.txt), so a
# program built alone with --target finds what it reads, and every test it
# holds has a time limit (TN_TEST_TIMEOUT seconds), so a test caught in a loop
# fails instead of holding up the run.
function(tn_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tn_test_main ${ARG_DEPS} GTest::gmock)
  # Rows keep their own names (or indexes) in ctest, not a dump of their bytes.
  add_dependencies(${name} tn_program_data)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT ${TN_TEST_TIMEOUT})
endfunction()
