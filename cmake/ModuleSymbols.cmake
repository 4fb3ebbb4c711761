# Writes the dynamic list of a program on the GTK backend: the names in the
# web engine module's dynamic symbol table, the ones it takes from the
# program (the class layer it shares with it) and the ones both define (an
# inline function's static, a class's type information) and must be one.
# The program exports those and no more, where exporting everything would
# give it a table of thousands of names that every library's lookups pass
# through and that the process keeps in memory.
#
#   cmake -DNM=nm -DMODULE=libtorvane_webkit.so -DOUTPUT=file -P ModuleSymbols.cmake
execute_process(COMMAND "${NM}" -D "${MODULE}" OUTPUT_VARIABLE Table RESULT_VARIABLE Failed)
if(Failed)
  message(FATAL_ERROR "${NM} could not read the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" Lines "${Table}")
set(Names "")
foreach(Line IN LISTS Lines)
  if(Line MATCHES "([^ @]+)(@.*)?$")
    list(APPEND Names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES Names)
list(SORT Names)
set(List "{\n")
foreach(Name IN LISTS Names)
  string(APPEND List "  ${Name};\n")
endforeach()
string(APPEND List "};\n")
# Rewritten only when it changes, so that a module rebuilt with the same
# symbols does not relink the programs.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" Old)
endif()
if(NOT Old STREQUAL List)
  file(WRITE "${OUTPUT}" "${List}")
endif()
