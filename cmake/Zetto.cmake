# Shared helpers for the build.

function(zetto_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()

# zetto_core_library(NAME src...): a core library of one subsystem. It links Qt6::Core only,
# so a widget include fails to compile here rather than creeping into the logic.
function(zetto_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core)
  zetto_warnings(${name})
  target_link_libraries(zetto_core INTERFACE ${name})
endfunction()

# zetto_test(NAME SOURCES src... LIBS lib... [UI] [X11]): one Qt Test executable and CTest entry.
# UI tests run on the offscreen platform unless X11 is given (then they need the Xvfb display
# that scripts/test provides).
function(zetto_test name)
  cmake_parse_arguments(T "UI;X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ZETTO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             ZETTO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  zetto_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(T_X11)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS x11)
  else()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
