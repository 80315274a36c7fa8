# What the Windows cross build uses in place of the host's packages: the
# header-only libraries through a folder of links (the host's whole include
# folder would shadow the mingw-w64 system headers), GoogleTest built from its
# sources for the target, and Wine to run the test programs.

set(KAV_CROSS_INCLUDE ${CMAKE_BINARY_DIR}/cross-include)
foreach(lib boost fmt nlohmann)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup.sh")
  endif()
  file(MAKE_DIRECTORY ${KAV_CROSS_INCLUDE})
  file(CREATE_LINK /usr/include/${lib} ${KAV_CROSS_INCLUDE}/${lib} SYMBOLIC)
endforeach()

add_library(kav_cross_headers INTERFACE)
target_include_directories(kav_cross_headers SYSTEM INTERFACE ${KAV_CROSS_INCLUDE})

add_library(Boost::headers ALIAS kav_cross_headers)
add_library(nlohmann_json::nlohmann_json ALIAS kav_cross_headers)
add_library(kav_cross_fmt INTERFACE)
target_link_libraries(kav_cross_fmt INTERFACE kav_cross_headers)
target_compile_definitions(kav_cross_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS kav_cross_fmt)
# Asio's sockets and pipes on Windows.
target_link_libraries(kav_cross_headers INTERFACE ws2_32 mswsock)

if(KAV_BUILD_TESTS)
  set(KAV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian package googletest)")
  if(NOT EXISTS ${KAV_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "${KAV_GTEST_SOURCE} is missing: run scripts/setup.sh (package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KAV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  find_program(KAV_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(KAV_WINE NAMES wine64 wine)
  get_filename_component(_kav_wine_dir ${KAV_WINE} DIRECTORY)
  find_program(KAV_WINESERVER NAMES wineserver64 wineserver PATHS ${_kav_wine_dir} NO_DEFAULT_PATH)
  find_program(KAV_WINESERVER NAMES wineserver64 wineserver)
  if(NOT KAV_WINE OR NOT KAV_WINESERVER)
    message(FATAL_ERROR "Wine (package wine64) is needed to run the Windows tests")
  endif()
  set(KAV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE
                 @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  # A fresh prefix takes Wine some 20 s to set up: done once while building,
  # so that listing and running the tests later starts quickly.
  add_custom_command(OUTPUT ${KAV_WINEPREFIX}/.kav-ready
    COMMAND ${CMAKE_BINARY_DIR}/wine-run.sh wineboot --init
    COMMAND ${CMAKE_COMMAND} -E touch ${KAV_WINEPREFIX}/.kav-ready
    COMMENT "Setting up the Wine prefix for the Windows tests"
    VERBATIM)
  add_custom_target(kav_wine_prefix ALL DEPENDS ${KAV_WINEPREFIX}/.kav-ready)
  # Test programs are listed when the tests run, not while linking.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
