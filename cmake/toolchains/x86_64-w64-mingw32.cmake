# Cross build for 64-bit Windows with Debian's mingw-w64, POSIX thread model
# (the win32 model has no std::thread or std::mutex). Usage:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KAV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KAV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KAV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 10 API level, wide-character Windows API by default; the C++
# runtime linked in so the programs run without DLLs beside them.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine through a wrapper made by cmake/WindowsBuild.cmake
# (a Wine prefix of its own in the build folder).
