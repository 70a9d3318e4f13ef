set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Fused multiply-adds would round differently from one processor to the next.
add_compile_options(-march=x86-64-v2 -ffp-contract=off -fno-math-errno)

set(QVX_WARNINGS -Werror -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough -Wvla)

if(WIN32)
  # Code built for wider vectors may keep them in stack slots that GCC takes as 32-byte aligned, which
  # Windows does not promise: the assembler turns every aligned vector move into an unaligned one.
  add_compile_options(-Wa,-muse-unaligned-vector-move)
  set(CMAKE_SHARED_LIBRARY_PREFIX "")
  set(CMAKE_SHARED_MODULE_PREFIX "")
  add_link_options(-static)
endif()

if(QVX_SANITIZERS)
  add_compile_options(-fsanitize=${QVX_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QVX_SANITIZERS})
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
