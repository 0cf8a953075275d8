# Small helpers so every folder declares its library and tests the same way.

# Qt headers that nearly every translation unit includes. They are precompiled twice for
# the whole build (once without and once with the widget headers) and every library and
# test reuses one of the two: a precompiled header per target would cost some 130 MB of
# disk and a compile of its own for each of them.
set(KSB_PCH_CORE <QString> <QStringList> <QVector> <QList> <QMap> <QHash> <QByteArray>
    <QVariant> <QDateTime> <memory> <vector> <string> <functional>)
set(KSB_PCH_GUI ${KSB_PCH_CORE} <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
    <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QTableView>)

add_library(ksb_pch_core STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(ksb_pch_core PRIVATE Qt6::Core)
target_precompile_headers(ksb_pch_core PRIVATE ${KSB_PCH_CORE})
add_library(ksb_pch_gui STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(ksb_pch_gui PRIVATE Qt6::Widgets)
target_precompile_headers(ksb_pch_gui PRIVATE ${KSB_PCH_GUI})
# The test programs add the test framework, which every test file includes and which costs
# more to read than the Qt headers above.
if(KSB_BUILD_TESTS)
  add_library(ksb_pch_test_core STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
  target_link_libraries(ksb_pch_test_core PRIVATE Qt6::Core GTest::gtest)
  target_precompile_headers(ksb_pch_test_core PRIVATE ${KSB_PCH_CORE} <gtest/gtest.h>)
  add_library(ksb_pch_test_gui STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
  target_link_libraries(ksb_pch_test_gui PRIVATE Qt6::Widgets GTest::gtest)
  target_precompile_headers(ksb_pch_test_gui PRIVATE ${KSB_PCH_GUI} <gtest/gtest.h>)
endif()

# ksb_use_pch(<target> [GUI]): the target compiles against one of the shared headers.
function(ksb_use_pch target)
  if("GUI" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM ksb_pch_gui)
  else()
    target_precompile_headers(${target} REUSE_FROM ksb_pch_core)
  endif()
endfunction()

# ksb_library(<target> [GUI] SOURCES ... [DEPS ...])
#   One static library per source folder; GUI selects the widget precompiled header.
function(ksb_library target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_GUI)
    ksb_use_pch(${target} GUI)
  else()
    ksb_use_pch(${target})
  endif()
endfunction()

# ksb_test(<target> [GUI] SOURCES ... [DEPS ...])
#   One test executable per library, in that library's tests/ folder. Without an own
#   main it links the shared test main (QCoreApplication, or QApplication with GUI).
function(ksb_test target)
  if(NOT KSB_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI;OWN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set(main ksb_testmain_core)
  if(ARG_GUI)
    set(main ksb_testmain_gui)
  endif()
  if(ARG_OWN_MAIN)
    set(main ksb_testsupport)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ${main} GTest::gtest GTest::gmock)
  # The test runner starts one process per test: a position-independent test program
  # spends half its start relocating itself, so tests are linked at fixed addresses.
  target_link_options(${target} PRIVATE -no-pie)
  ksb_finds_modules(${target})
  # Test files read the same headers over and over: compiled a few at a time they are read once.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(ARG_GUI)
    target_precompile_headers(${target} REUSE_FROM ksb_pch_test_gui)
  else()
    target_precompile_headers(${target} REUSE_FROM ksb_pch_test_core)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1"
  )
endfunction()

# ksb_bench(<target> SOURCES ... [DEPS ...]): a Google Benchmark program (release build).
function(ksb_bench target)
  if(NOT KSB_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ksb_bench_ratio benchmark::benchmark)
  ksb_finds_modules(${target})
endfunction()

# ksb_finds_modules(<target>): a program of the build tree that is not beside the modules
# finds them through its run path.
function(ksb_finds_modules target)
  target_link_options(${target} PRIVATE -Wl,-rpath,${KSB_MODULE_DIR})
endfunction()

# ksb_module(<target> SOURCES ... [DEPS ...]): a program module, a shared library that no
# program links: ksb::rtl::loadModule loads it the first time a feature needs it, so the
# libraries it calls into are not loaded at start. Built into KSB_MODULE_DIR (beside KSB,
# which the build tree's other programs have on their run path); installed beside the
# programs.
function(ksb_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${KSB_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
