# The Windows-free part of the configurator shell and the chart data block: the binary
# images of the configuration file and of the block handed to the chart library.
# Included by the Windows build, tests/native and fuzz/; defines vkdimages once, and
# vkdoptions, the scanners of the command line (they need the link's tables: include
# link/PortableSources.cmake first).
set(VKDSHELL_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(VKD_SOURCE_ROOT ${VKDSHELL_DIR} DIRECTORY)

if(NOT TARGET vkdimages)
  add_library(vkdimages STATIC
    ${VKDSHELL_DIR}/config/config_bytes.cpp
    ${VKDSHELL_DIR}/config/config_header.cpp
    ${VKDSHELL_DIR}/config/config_image.cpp
    ${VKDSHELL_DIR}/config/default_config_image.cpp
    ${VKD_SOURCE_ROOT}/plotwin/chart_data_block.cpp
  )
  target_include_directories(vkdimages PUBLIC ${VKD_SOURCE_ROOT})
endif()

if(NOT TARGET vkdoptions)
  add_library(vkdoptions STATIC
    ${VKDSHELL_DIR}/network/baud_rates.cpp
    ${VKDSHELL_DIR}/config/command_line_options.cpp
    ${VKDSHELL_DIR}/config/text_search.cpp
  )
  target_include_directories(vkdoptions PUBLIC ${VKD_SOURCE_ROOT})
  target_link_libraries(vkdoptions PUBLIC vkdlink_portable)
endif()
