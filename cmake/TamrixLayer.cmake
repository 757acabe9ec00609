# tamrix_layer(<target> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of every .cpp in the calling folder (recursively); headers are
# included by their path below src/, e.g. #include "model/AppState.h".
function(tamrix_layer target)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer that has no code yet still links what it will need.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# tamrix_test(<target> LIBS ... [LOCK <name>])
# One test executable of every .cpp in the calling folder; each gtest case becomes a ctest test.
# LOCK names a shared resource that the cases take one at a time: "tamrix_desktop" for the X server
# and the PulseAudio daemon (windows, pointer, sinks) that the tests share.
function(tamrix_test target)
  cmake_parse_arguments(ARG "" "LOCK;LSAN" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TAMRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAMRIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(lsan "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(ARG_LSAN)
    string(APPEND lsan ":${ARG_LSAN}")
  endif()
  set(properties ENVIRONMENT "LSAN_OPTIONS=${lsan}")
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
