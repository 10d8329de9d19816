# The empty registration workbooks (RCDATA 262 of each configurator), written at build time by
# the workbook writer of odbc/, compiled for the build machine: the resource holds exactly what
# the driver itself would write.
find_program(VKD_HOST_CXX NAMES g++ c++ REQUIRED)
set(VKD_WORKBOOK_DIR ${CMAKE_BINARY_DIR}/registration_workbooks)
set(host_xlstemplate ${VKD_WORKBOOK_DIR}/xlstemplate)
set(xls_dir ${PROJECT_SOURCE_DIR}/odbc)
set(xls_sources ${xls_dir}/xlstemplate_main.cpp ${xls_dir}/text.cpp ${xls_dir}/compound_file.cpp
    ${xls_dir}/biff8_write.cpp ${xls_dir}/biff8_read.cpp ${xls_dir}/workbook_file.cpp)
add_custom_command(OUTPUT ${host_xlstemplate}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VKD_WORKBOOK_DIR}
  COMMAND ${VKD_HOST_CXX} -std=c++17 -O1 -I${xls_dir} ${xls_sources} -o ${host_xlstemplate}
  DEPENDS ${xls_sources}
  COMMENT "Building the workbook writer for the build machine")

set(workbooks)
set(VKD_REGISTRATION_MODELS VKD752 VKD742)
list(APPEND VKD_REGISTRATION_MODELS VKD741 VKD740)
foreach(model ${VKD_REGISTRATION_MODELS})
  string(TOLOWER ${model} lower)
  set(out ${VKD_WORKBOOK_DIR}/${lower}_registration.xls)
  add_custom_command(OUTPUT ${out}
    COMMAND ${host_xlstemplate} ${out} "${model}_оперативные_параметры" Дата Время Параметр Канал Значение
    DEPENDS ${host_xlstemplate}
    COMMENT "Writing the empty registration workbook of the ${model}")
  list(APPEND workbooks ${out})
endforeach()
add_custom_target(registration_workbooks DEPENDS ${workbooks})
# The models' resource scripts name the workbooks by file name.
include_directories(${VKD_WORKBOOK_DIR})
