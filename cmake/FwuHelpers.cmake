# fwu_add_test(NAME name SOURCES ... [LIBS ...] [LAB] [TIMEOUT s])
# Registers one GoogleTest executable with CTest. LAB marks tests that need the
# network lab (pc and router namespaces); they run through tests/lab/run-in-lab
# and skip themselves when no lab is available.
find_package(GTest REQUIRED)
function(fwu_add_test)
  cmake_parse_arguments(T "LAB" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FWU_RUNTIME_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(T_LAUNCHER "")
  if(T_LAB)
    set(T_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/lab/run-in-lab)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${T_NAME}> WORKING_DIRECTORY ${FWU_RUNTIME_DIR})
  set(T_ENV "QT_QPA_PLATFORM=offscreen;FWU_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(FWU_SANITIZE STREQUAL "thread")
    # A report fails the test, as any other finding does.
    list(APPEND T_ENV
      "TSAN_OPTIONS=halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/tsan.supp")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENV}")
  if(T_LAB)
    set_tests_properties(${T_NAME} PROPERTIES LABELS lab RUN_SERIAL TRUE)
  endif()
endfunction()
