# Copies the JSON data under SRC (but not the art and audio sources) to DST.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.json ${SRC}/*.tmj)
foreach(f ${files})
  if(NOT f MATCHES "^(art|audio)/")
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
  endif()
endforeach()
