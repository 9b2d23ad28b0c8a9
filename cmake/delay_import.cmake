# Links system DLLs that the program needs late or never on their first call
# instead of at start, so that a resting program does not hold them (and the
# libraries they pull in) in memory.
#   tavlin_delay_load(target dll...)   e.g. tavlin_delay_load(tavlin_win winhttp bcrypt)
# MSVC: /DELAYLOAD with delayimp.lib. MinGW: a delay-import library made from
# the DLL's import library with nm and dlltool (its helper comes with
# libmingwex). Where that cannot be made (a dlltool without delay imports),
# or with any other toolchain, the DLLs are linked plainly.
function(tavlin_delay_load target)
  if(MSVC)
    foreach(_dll IN LISTS ARGN)
      target_link_libraries(${target} PUBLIC ${_dll})
      target_link_options(${target} PUBLIC /DELAYLOAD:${_dll}.dll)
    endforeach()
    target_link_libraries(${target} PUBLIC delayimp)
    return()
  endif()
  if(NOT (MINGW AND CMAKE_NM AND CMAKE_DLLTOOL))
    target_link_libraries(${target} PUBLIC ${ARGN})
    return()
  endif()
  set(_dir ${CMAKE_BINARY_DIR}/delay-import)
  file(MAKE_DIRECTORY ${_dir})
  foreach(_dll IN LISTS ARGN)
    find_library(_import_${_dll} NAMES lib${_dll}.a ${_dll})
    set(_out ${_dir}/lib${_dll}_delay.a)
    if(NOT _import_${_dll})
      file(REMOVE ${_out})
    endif()
    # Made again only when its sources change, so that a configure does not
    # relink the program.
    if(_import_${_dll} AND (NOT EXISTS ${_out} OR ${_import_${_dll}} IS_NEWER_THAN ${_out}
                            OR ${CMAKE_CURRENT_FUNCTION_LIST_FILE} IS_NEWER_THAN ${_out}))
      _tavlin_make_delay_import(${_import_${_dll}} ${_dll}.dll ${_out})
    endif()
    if(EXISTS ${_out})
      target_link_libraries(${target} PUBLIC ${_out})
    else()
      message(STATUS "${_dll}.dll is loaded with the program: no delay-import library")
      target_link_libraries(${target} PUBLIC ${_dll})
    endif()
  endforeach()
endfunction()

# Makes out, a delay-import library of every function the import library
# names, under the DLL's own name; leaves no out where the tools fail.
function(_tavlin_make_delay_import import dll out)
  execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${import} OUTPUT_VARIABLE _symbols
                  RESULT_VARIABLE _read ERROR_QUIET)
  string(REGEX MATCHALL "__imp_[A-Za-z0-9_@]+" _imports "${_symbols}")
  if(NOT _read EQUAL 0 OR NOT _imports)
    return()
  endif()
  list(REMOVE_DUPLICATES _imports)
  set(_def "LIBRARY ${dll}\nEXPORTS\n")
  foreach(_symbol IN LISTS _imports)
    string(REGEX REPLACE "^__imp_" "" _name "${_symbol}")
    string(APPEND _def "  ${_name}\n")
  endforeach()
  file(WRITE ${out}.def "${_def}")
  execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${out}.def --dllname ${dll} --output-delaylib ${out}
                  RESULT_VARIABLE _made OUTPUT_QUIET ERROR_QUIET)
  if(NOT _made EQUAL 0)
    file(REMOVE ${out})
  endif()
endfunction()
