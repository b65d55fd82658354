# Shared helpers for the build.

function(zetto_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()

# Linking Qt6::Core alone does not keep GUI code out: Qt Core's include root holds every module,
# so <QtWidgets/QWidget> would still compile. The guard folder holds headers named like the global
# headers of Qt Gui, Widgets and Multimedia that stop the compiler with an error; searched before
# Qt's own (-I before -isystem), they catch any route into those modules from a core source.
function(zetto_layer_guard target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/layer-guard)
endfunction()

# zetto_core_library(NAME src...): a core library of one subsystem. It links Qt6::Core only,
# and the layer guard makes a GUI include fail to compile here rather than creep into the logic.
function(zetto_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  zetto_layer_guard(${name})
  target_link_libraries(${name} PUBLIC Qt6::Core)
  zetto_warnings(${name})
  target_link_libraries(zetto_core INTERFACE ${name})
endfunction()

# zetto_ui_library(NAME src...): the window library of one subsystem: its windows and widgets,
# thin over the core. It links what it truly needs (add with target_link_libraries); no cycle
# between window libraries, and none reaches another's windows except through the program object.
function(zetto_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui)
  zetto_warnings(${name})
  target_link_libraries(zetto_ui INTERFACE ${name})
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
