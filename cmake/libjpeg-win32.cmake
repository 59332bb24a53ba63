# libjpeg for the Windows tree: libjpeg-turbo cross-built from Debian's source
# package as a static library (release 6 API), once, under build/deps.
# Defines the imported target horalux_libjpeg.
set(_jpeg_prefix ${HORALUX_DEPS_DIR}/libjpeg-win32)
add_custom_command(
  OUTPUT ${_jpeg_prefix}/lib/libjpeg.a
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/libjpeg-turbo.sh win32 ${HORALUX_DEPS_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/libjpeg-turbo.sh ${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
  COMMENT "libjpeg-turbo for Windows (cross-built once, then cached)"
  VERBATIM)
add_custom_target(horalux_libjpeg_build DEPENDS ${_jpeg_prefix}/lib/libjpeg.a)
# The include folder must exist when CMake generates, before the first build.
file(MAKE_DIRECTORY ${_jpeg_prefix}/include)
add_library(horalux_libjpeg STATIC IMPORTED GLOBAL)
set_target_properties(horalux_libjpeg PROPERTIES
  IMPORTED_LOCATION ${_jpeg_prefix}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${_jpeg_prefix}/include)
add_dependencies(horalux_libjpeg horalux_libjpeg_build)
