# Writes the database script from its fragments (run with cmake -P).
#   -DOUTPUT=<file> -DVERSION=<n> -DREVISION=<n> -DSOURCE_DIR=<root>
#   -DFRAGMENTS=<a|b|...>  fragment paths relative to SOURCE_DIR, in order
# Each fragment is a run of batches, each ended by a line holding only GO.
# The script's runner splits at CR LF framed GO lines, so line ends are made
# CR LF whatever the checkout did with them.
foreach(var OUTPUT VERSION REVISION SOURCE_DIR FRAGMENTS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "AssembleDbScript: ${var} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" fragments "${FRAGMENTS}")
set(crlf "\r\n")
set(script "<?xml version=\"1.0\" encoding=\"UTF-8\"?>${crlf}<DB Version=\"${VERSION}\" Revision=\"${REVISION}\"><script><![CDATA[${crlf}")
foreach(fragment IN LISTS fragments)
  set(path "${SOURCE_DIR}/${fragment}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Database script fragment ${fragment} does not exist")
  endif()
  file(READ "${path}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "${crlf}" text "${text}")
  # Text after the last GO would never run, and ]]> would end the XML text.
  string(LENGTH "${text}" length)
  if(length LESS 5)
    message(FATAL_ERROR "Database script fragment ${fragment} is empty")
  endif()
  math(EXPR tail "${length} - 5")
  string(SUBSTRING "${text}" ${tail} 5 last)
  if(NOT last STREQUAL "\nGO${crlf}")
    message(FATAL_ERROR "Database script fragment ${fragment} must end with a line holding only GO")
  endif()
  string(FIND "${text}" "]]>" cdataEnd)
  if(NOT cdataEnd EQUAL -1)
    message(FATAL_ERROR "Database script fragment ${fragment} contains ]]>")
  endif()
  string(APPEND script "${text}")
endforeach()
string(APPEND script "]]></script></DB>${crlf}")

file(WRITE "${OUTPUT}.tmp" "${script}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
