# Shared build settings and the two helpers every folder uses.

add_library(talvo_settings INTERFACE)
target_compile_features(talvo_settings INTERFACE cxx_std_20)
target_compile_options(talvo_settings INTERFACE -Wall -Wextra $<$<BOOL:${TALVO_WERROR}>:-Werror>
  # A unity batch includes each source like a header, so a test fixture in an
  # anonymous namespace would be reported as used from a header.
  $<$<BOOL:${TALVO_UNITY}>:-Wno-subobject-linkage>)
target_compile_definitions(talvo_settings INTERFACE
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER)
target_include_directories(talvo_settings INTERFACE ${PROJECT_SOURCE_DIR})

# Precompiled headers: one per kind of target (logic libraries, window
# libraries, tests), built once by a small carrier target and reused by every
# target of that kind. The compile flags that matter to a precompiled header
# (language level, sanitizers, position-independent code, talvo_settings) are
# the same across a kind. A carrier links the fewest Qt modules of its kind:
# every macro defined when a header is made must be defined where it is used,
# while extra module macros of a target do not matter. A per-target header
# cost a compile and 120 MB each.
set(TALVO_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QDateTime> <QList> <QHash> <QMap> <QByteArray>
  <memory> <vector> <string> <functional> <optional> <stdexcept>)
set(TALVO_PCH_UI_HEADERS ${TALVO_PCH_HEADERS} <QWidget>)
set(_talvo_pch_source ${CMAKE_BINARY_DIR}/talvo_pch_carrier.cpp)
file(CONFIGURE OUTPUT ${_talvo_pch_source} CONTENT "// Carrier of a shared precompiled header.\n")
add_library(talvo_pch_logic STATIC ${_talvo_pch_source})
target_link_libraries(talvo_pch_logic PRIVATE talvo_settings Qt6::Core)
target_precompile_headers(talvo_pch_logic PRIVATE ${TALVO_PCH_HEADERS})
add_library(talvo_pch_ui STATIC ${_talvo_pch_source})
target_link_libraries(talvo_pch_ui PRIVATE talvo_settings Qt6::Widgets)
target_precompile_headers(talvo_pch_ui PRIVATE ${TALVO_PCH_UI_HEADERS})
set_target_properties(talvo_pch_logic talvo_pch_ui PROPERTIES UNITY_BUILD OFF)

# talvo_pch(<target> [UI|TEST]): the target reuses the header of its kind.
function(talvo_pch target)
  if(ARGN STREQUAL "UI")
    target_precompile_headers(${target} REUSE_FROM talvo_pch_ui)
  elseif(ARGN STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM talvo_pch_test)
  else()
    target_precompile_headers(${target} REUSE_FROM talvo_pch_logic)
  endif()
endfunction()

# The tests' header also holds GoogleTest and the printers of Qt values every
# test reads; made once the tests are configured. GCC uses a precompiled header
# only when it is the first file a compile includes: a forced include ahead of
# it (as the printers once were) makes every test parse all of it again.
function(talvo_pch_tests)
  add_library(talvo_pch_test STATIC ${_talvo_pch_source})
  target_link_libraries(talvo_pch_test PRIVATE talvo_settings Qt6::Core GTest::gtest GTest::gmock)
  # The printers go ahead of GoogleTest: behind it, its printer picks the
  # container form for a QString in a precompiled header.
  target_precompile_headers(talvo_pch_test PRIVATE ${TALVO_PCH_HEADERS}
    ${PROJECT_SOURCE_DIR}/tests/support/Printers.h <gtest/gtest.h> <gmock/gmock.h>)
  set_target_properties(talvo_pch_test PROPERTIES UNITY_BUILD OFF)
endfunction()

# Every .cpp and .h directly in DIR (default: the calling folder) into <all>,
# and the .cpp files of them into <cpps>. A library is one folder: sub-folders
# are libraries (or test executables) of their own.
function(talvo_sources all cpps dir)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(sources ${srcs})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(${all} ${srcs} PARENT_SCOPE)
  set(${cpps} ${sources} PARENT_SCOPE)
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt.
function(talvo_subdirs)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d IN LISTS children)
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# talvo_library(NAME <target> [UI] [DIR <folder>] [LIBS ...])
# Builds every .cpp in DIR (default: the current folder) into one static library.
# A logic library may not link Qt Widgets; a UI library (UI) may.
function(talvo_library)
  cmake_parse_arguments(A "UI" "NAME;DIR" "LIBS" ${ARGN})
  talvo_sources(srcs cpps "${A_DIR}")
  if(NOT cpps)
    # Nothing to compile yet: a header-only placeholder keeps dependants linking.
    add_library(${A_NAME} INTERFACE)
    target_link_libraries(${A_NAME} INTERFACE talvo_settings ${A_LIBS})
    return()
  endif()
  add_library(${A_NAME} STATIC ${srcs})
  target_link_libraries(${A_NAME} PUBLIC talvo_settings ${A_LIBS})
  if(A_UI)
    talvo_pch(${A_NAME} UI)
  else()
    talvo_pch(${A_NAME})
  endif()
  if(NOT A_UI)
    foreach(lib IN LISTS A_LIBS)
      if(lib MATCHES "Widgets|PrintSupport|_ui$")
        message(FATAL_ERROR "${A_NAME} is a logic library and may not link ${lib}")
      endif()
    endforeach()
  endif()
endfunction()

# talvo_test(NAME <exe> DIR <folder> LIBS ... [DB] [UI] [SHARDS n])
# One GoogleTest executable per library, built from every .cpp in DIR.
# DB: the test needs the throwaway PostgreSQL cluster of the run.
# UI: the test needs a QApplication (run offscreen).
# SHARDS: the executable runs as n ctest entries <exe>_0.. each a share.
function(talvo_test)
  cmake_parse_arguments(A "DB;UI" "NAME;DIR;SHARDS" "LIBS" ${ARGN})
  talvo_sources(srcs cpps "${A_DIR}")
  if(NOT cpps)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  if(A_UI)
    set(main talvo_test_main_ui)
  else()
    set(main talvo_test_main)
  endif()
  target_link_libraries(${A_NAME} PRIVATE talvo_testsupport ${main} ${A_LIBS} GTest::gtest GTest::gmock)
  talvo_pch(${A_NAME} TEST)
  set(env "QT_QPA_PLATFORM=offscreen" "TALVO_TEST_PGHOST=${TALVO_TEST_PGHOST}"
          "TALVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "TALVO_DB_SCRIPT=${TALVO_DB_SCRIPT}" "LC_ALL=C.UTF-8"
          "TALVO_UI_THREAD_CHECK=1")
  # Sanitized code runs a few times slower.
  if(TALVO_SANITIZE)
    set(timeout 1800)
  else()
    set(timeout 600)
  endif()
  # A long program runs as several ctest entries, each a share of its
  # cases (gtest's sharding), so each stays within the timeout and they
  # run side by side.
  set(names ${A_NAME})
  if(A_SHARDS)
    set(names)
    math(EXPR last "${A_SHARDS} - 1")
    foreach(i RANGE ${last})
      list(APPEND names ${A_NAME}_${i})
    endforeach()
  endif()
  set(i 0)
  foreach(name IN LISTS names)
    add_test(NAME ${name} COMMAND ${A_NAME})
    set(test_env ${env})
    if(A_SHARDS)
      list(APPEND test_env "GTEST_TOTAL_SHARDS=${A_SHARDS}" "GTEST_SHARD_INDEX=${i}")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${test_env}" TIMEOUT ${timeout})
    if(A_DB)
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED talvo_db)
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()
