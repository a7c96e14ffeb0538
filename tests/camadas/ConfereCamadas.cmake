# Checks that the layering holds at compile time: each case compiles one include with the include path the build
# gives a library, and must succeed (a header of a layer under it) or fail (a header above or beside it).
# Called by ctest with CXX (the compiler), CAMADAS (the build's folder of per-library include paths), SRC (src/)
# and QTINC (Qt's include folders, separated by |).
set(_casos
  # library  header                        must compile
  "civil     calculo/JanelaCalculoBase.h    SIM"
  "civil     ui/Dialogs.h                   SIM"
  "fgts      frame/TFormMenu.h              SIM"
  "core      ui/Dialogs.h                   NAO"
  "core      db/Database.h                  NAO"
  "db        ui/Dialogs.h                   NAO"
  "office    report/Relatorio.h             NAO"
  "calculo   frame/TFormMenu.h              NAO"
  "calculo   civil/CivilEngine.h            NAO"
  "civil     fgts/MotorFgts.h               NAO"
  "fgts      civil/CivilEngine.h            NAO"
  "beneficio condominio/CondominioEngine.h  NAO"
  "financiamento indices/TFormIndice.h      NAO"
)
set(_falhas 0)
string(REPLACE "|" ";" _qtdirs "${QTINC}")
set(_qt)
list(REMOVE_DUPLICATES _qtdirs)
# The system folder stays where the compiler keeps it: naming it again with -isystem breaks the C library's
# include_next chain.
list(REMOVE_ITEM _qtdirs /usr/include)
foreach(_d ${_qtdirs})
  list(APPEND _qt -isystem ${_d})
endforeach()
foreach(_caso ${_casos})
  string(REGEX REPLACE " +" ";" _c "${_caso}")
  list(GET _c 0 _lib)
  list(GET _c 1 _cab)
  list(GET _c 2 _espera)
  if(NOT EXISTS ${SRC}/${_cab})
    message(SEND_ERROR "${_cab} does not exist: the case tests nothing")
    math(EXPR _falhas "${_falhas} + 1")
    continue()
  endif()
  # Only the preprocessor: whether the header is found is the question, not whether it compiles alone.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/camada_${_lib}.cpp "#include \"${_cab}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -E -o /dev/null -I${CAMADAS}/${_lib}
                          ${_qt}
                          ${CMAKE_CURRENT_BINARY_DIR}/camada_${_lib}.cpp
                  RESULT_VARIABLE _r ERROR_VARIABLE _erro OUTPUT_QUIET)
  if(_espera STREQUAL "SIM" AND NOT _r EQUAL 0)
    message(SEND_ERROR "${_lib} should see ${_cab}:\n${_erro}")
    math(EXPR _falhas "${_falhas} + 1")
  elseif(_espera STREQUAL "NAO" AND _r EQUAL 0)
    message(SEND_ERROR "${_lib} sees ${_cab}, a layer it must not use")
    math(EXPR _falhas "${_falhas} + 1")
  elseif(_espera STREQUAL "NAO" AND NOT _erro MATCHES "${_cab}")
    message(SEND_ERROR "${_lib} including ${_cab} failed for another reason:\n${_erro}")
    math(EXPR _falhas "${_falhas} + 1")
  endif()
endforeach()
if(_falhas GREATER 0)
  message(FATAL_ERROR "${_falhas} layering case(s) failed")
endif()
message(STATUS "layering holds")
