# Small helpers so every folder declares its library and tests the same way.

# Qt headers that nearly every translation unit includes; precompiled once per target.
set(KSB_PCH_CORE <QString> <QStringList> <QVector> <QList> <QMap> <QHash> <QByteArray>
    <QVariant> <QDateTime> <memory> <vector> <string> <functional>)
set(KSB_PCH_GUI ${KSB_PCH_CORE} <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
    <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QTableView>)

# ksb_library(<target> [GUI] SOURCES ... [DEPS ...])
#   One static library per source folder; GUI selects the widget precompiled header.
function(ksb_library target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_GUI)
    target_precompile_headers(${target} PRIVATE ${KSB_PCH_GUI})
  else()
    target_precompile_headers(${target} PRIVATE ${KSB_PCH_CORE})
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
  if(ARG_GUI)
    target_precompile_headers(${target} PRIVATE ${KSB_PCH_GUI})
  else()
    target_precompile_headers(${target} PRIVATE ${KSB_PCH_CORE})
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
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
