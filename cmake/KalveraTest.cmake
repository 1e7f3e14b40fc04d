include(GoogleTest)
# kalvera_test(<name> [WINDOWS | EVENTLOOP] SOURCES a.cpp ... LIBS target ...)
# One GoogleTest executable per library target.
#   WINDOWS    window tests: one QApplication on the offscreen platform (unless another is set); Qt Test.
#   EVENTLOOP  headless tests that need Qt's event loop: one QCoreApplication.
#   neither    plain tests: GoogleTest's own main.
# Every test case has a time-out, so that a hang cannot stall the run.
set(KALVERA_TEST_TIMEOUT 60 CACHE STRING "Time-out of one test case in seconds")
function(kalvera_test name)
  cmake_parse_arguments(KT "WINDOWS;EVENTLOOP" "" "SOURCES;LIBS" ${ARGN})
  if(KT_WINDOWS)
    add_executable(${name} ${KT_SOURCES} ${CMAKE_SOURCE_DIR}/tests/qt_main.cpp)
    target_link_libraries(${name} PRIVATE ${KT_LIBS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  elseif(KT_EVENTLOOP)
    add_executable(${name} ${KT_SOURCES} ${CMAKE_SOURCE_DIR}/tests/qt_core_main.cpp)
    target_link_libraries(${name} PRIVATE ${KT_LIBS} Qt6::Core GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${KT_SOURCES})
    target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES
      TIMEOUT ${KALVERA_TEST_TIMEOUT}
      # One variable only: the discovered tests' properties are split once more at every ";". The
      # sanitizers' options come from `make test`.
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kalvera_library(<target> SOURCES ... LIBS ...): a library of one src/ folder.
function(kalvera_library name)
  cmake_parse_arguments(KL "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${KL_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${KL_LIBS})
endfunction()
