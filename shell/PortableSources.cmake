# The Windows-free part of the configurator shell and the chart data block: the binary
# images of the configuration file and of the block handed to the chart library.
# Included by the Windows build and by tests/native; defines vkdimages once.
set(VKDSHELL_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(VKD_SOURCE_ROOT ${VKDSHELL_DIR} DIRECTORY)

if(NOT TARGET vkdimages)
  add_library(vkdimages STATIC
    ${VKDSHELL_DIR}/config_header.cpp
    ${VKDSHELL_DIR}/config_image.cpp
    ${VKD_SOURCE_ROOT}/plotwin/chart_data_block.cpp
  )
  target_include_directories(vkdimages PUBLIC ${VKD_SOURCE_ROOT})
endif()
