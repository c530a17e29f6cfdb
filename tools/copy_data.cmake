# Copies the JSON data under SRC (but not the art and audio sources) to DST, and removes
# from DST what an earlier copy put there whose source is gone, so the build's assets are
# what a clean clone would build. MANIFEST lists the files copied, for the next run; files
# that the generators write next to them are never in it.
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.json ${SRC}/*.tmj)
list(FILTER files EXCLUDE REGEX "^(art|audio)/")
if(EXISTS ${MANIFEST})
  file(STRINGS ${MANIFEST} copied)
  foreach(f ${copied})
    if(NOT f IN_LIST files)
      file(REMOVE ${DST}/${f})
    endif()
  endforeach()
endif()
foreach(f ${files})
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()
list(JOIN files "\n" listed)
file(WRITE ${MANIFEST} "${listed}\n")
