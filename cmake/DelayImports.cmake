# Libraries a configurator needs only for some commands (the file dialogs, registration to a
# spreadsheet, opening the report) are loaded at their first call instead of at every start:
# each is an import library of the functions the programs call, made by dlltool as a
# delay-import library. A function missing from its list is still linked, from the ordinary
# import library.
set(VKD_DELAY_IMPORT_LISTS ${CMAKE_CURRENT_LIST_DIR}/delay)

function(vkd_delay_import dll)
  set(def ${VKD_DELAY_IMPORT_LISTS}/${dll}.def)
  set(lib ${CMAKE_BINARY_DIR}/delay/lib${dll}_delay.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delay
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-delaylib ${lib}
    DEPENDS ${def} VERBATIM)
  add_custom_target(${dll}_delay_import DEPENDS ${lib})
  add_library(${dll}_delay STATIC IMPORTED GLOBAL)
  set_target_properties(${dll}_delay PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(${dll}_delay ${dll}_delay_import)
  target_link_libraries(${dll}_delay INTERFACE delayimp ${dll})
endfunction()

vkd_delay_import(odbc32)
vkd_delay_import(comdlg32)
vkd_delay_import(shell32)
