# The Windows-free part of the instrument link (frame codec, value packing,
# tables and request state). Included by link/CMakeLists.txt in the Windows
# build and by tests/native in the native build; defines the static library
# vkdlink_portable once.
set(VKDLINK_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VKDLINK_PORTABLE_SOURCES
  ${VKDLINK_DIR}/error_log.cpp
  ${VKDLINK_DIR}/frame_codec.cpp
  ${VKDLINK_DIR}/link_model.cpp
  ${VKDLINK_DIR}/link_result.cpp
  ${VKDLINK_DIR}/link_state.cpp
  ${VKDLINK_DIR}/reply_frame.cpp
  ${VKDLINK_DIR}/text_codepage.cpp
  ${VKDLINK_DIR}/value_codec.cpp
)

if(NOT TARGET vkdlink_portable)
  add_library(vkdlink_portable STATIC ${VKDLINK_PORTABLE_SOURCES})
  # Headers are included as "link/x.h" from elsewhere and as "x.h" inside link/.
  get_filename_component(VKD_SOURCE_ROOT ${VKDLINK_DIR} DIRECTORY)
  target_include_directories(vkdlink_portable PUBLIC ${VKD_SOURCE_ROOT} ${VKDLINK_DIR})
endif()
