# The chart library's Windows-free arithmetic: axis scales and ticks, the block's point order
# and ranges, the caption split and the print placement. Included by plotwin/CMakeLists.txt and
# by tests/native; defines plotwinmath once.
set(PLOTWIN_DIR ${CMAKE_CURRENT_LIST_DIR})
include(${PLOTWIN_DIR}/../shell/PortableSources.cmake)

if(NOT TARGET plotwinmath)
  add_library(plotwinmath STATIC
    ${PLOTWIN_DIR}/chart_points.cpp
    ${PLOTWIN_DIR}/chart_scale.cpp
    ${PLOTWIN_DIR}/print_fit.cpp
  )
  target_include_directories(plotwinmath PUBLIC ${PLOTWIN_DIR})
  target_link_libraries(plotwinmath PUBLIC vkdimages)
endif()
