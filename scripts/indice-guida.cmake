# Builds the help's contents page: the template resources/help/index.html with
# one link per help page of its folder, titled with the page's <title>, in
# the order of the titles. Run at build time (cmake -P) with
#   -DCARTELLA=<folder of the pages> -DUSCITA=<contents page to write>
# so that every page added to the folder appears in the contents.

get_filename_component(CARTELLA "${CARTELLA}" ABSOLUTE)
set(segnaposto "<!-- topics: filled in by the build from the pages' titles -->")
file(READ "${CARTELLA}/index.html" modello)
string(FIND "${modello}" "${segnaposto}" dove)
if(dove LESS 0)
  message(FATAL_ERROR "${CARTELLA}/index.html: the line ${segnaposto} is missing")
endif()

file(GLOB pagine RELATIVE "${CARTELLA}" "${CARTELLA}/*.html")
list(REMOVE_ITEM pagine "index.html")
set(voci)
foreach(pagina ${pagine})
  file(READ "${CARTELLA}/${pagina}" testo)
  string(REGEX MATCH "<title>([^<]*)</title>" trovato "${testo}")
  string(STRIP "${CMAKE_MATCH_1}" titolo)
  if(NOT trovato OR titolo STREQUAL "")
    message(FATAL_ERROR "help page ${pagina} has no <title>")
  endif()
  # Titles may hold ";" (entities): kept out of the list's separators.
  string(REPLACE ";" "@PV@" titolo "${titolo}")
  list(APPEND voci "${titolo}\t${pagina}")
endforeach()
list(SORT voci COMPARE STRING CASE INSENSITIVE)

set(elenco "")
foreach(voce ${voci})
  string(REPLACE "\t" ";" parti "${voce}")
  list(GET parti 0 titolo)
  list(GET parti 1 pagina)
  string(REPLACE "@PV@" ";" titolo "${titolo}")
  string(APPEND elenco "<li><a href=\"${pagina}\">${titolo}</a></li>\n")
endforeach()

string(REPLACE "${segnaposto}\n" "${elenco}" pagina "${modello}")
string(REPLACE "${segnaposto}" "${elenco}" pagina "${pagina}")
file(WRITE "${USCITA}" "${pagina}")
