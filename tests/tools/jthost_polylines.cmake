# The host program's edge polylines and STL dump on the sample files. The
# example block is a box of six sides, two triangles each: every side is
# bounded by one closed loop of four edges (five points). The JT 8 block has
# no mesh, so no edges. With ZUNOJTEnableDump=1 every shape LOD leaves one
# STL file named after the model's name (the file name as the program was
# given it), its shape and its level, in TMPDIR and nowhere else; no strips
# are handed out, so each holds the header line and "endsolid". Without
# samples it says so, and CTest counts the test as skipped.
#   cmake -DJTHOST=<program> -DSAMPLES=<folder> -DWORK=<scratch folder> -P jthost_polylines.cmake
if(NOT IS_DIRECTORY "${SAMPLES}")
  message(FATAL_ERROR "SKIP: samples folder ${SAMPLES} not found")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/jthost_run.cmake)

set(JTHOST_ENV --unset=ZUNOJTEnableDump)
foreach(file "pyopenjt/example_block_jt9.5.jt" "pyopenjt/example_block_jt10.3.jt")
  jthost_run(out "${CMAKE_CURRENT_BINARY_DIR}" "${SAMPLES}/${file}")
  jthost_expect("${out}" "${file}" polylines 6)
  jthost_expect("${out}" "${file}" polyline_points 30)
  jthost_run(out "${CMAKE_CURRENT_BINARY_DIR}" "${SAMPLES}/${file}" --option JT.Part.Reader.ImportEdges=false)
  jthost_expect("${out}" "${file} (ImportEdges off)" polylines 0)
  jthost_expect("${out}" "${file} (ImportEdges off)" polyline_points 0)
  jthost_expect("${out}" "${file} (ImportEdges off)" triangles 12)
endforeach()
jthost_run(out "${CMAKE_CURRENT_BINARY_DIR}" "${SAMPLES}/pyopenjt/example_block_jt8.1.jt")
jthost_expect("${out}" example_block_jt8.1.jt polylines 0)
jthost_expect("${out}" example_block_jt8.1.jt triangles 12)

# dump(<sample> <expected files...>): the sample run from a scratch folder
# through a link named like it, with TMPDIR an empty folder.
function(dump sample)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/cwd" "${WORK}/tmp")
  get_filename_component(name "${sample}" NAME)
  file(CREATE_LINK "${SAMPLES}/${sample}" "${WORK}/cwd/${name}" SYMBOLIC)
  set(JTHOST_ENV ZUNOJTEnableDump=1 "TMPDIR=${WORK}/tmp")
  jthost_run(out "${WORK}/cwd" "${name}")
  file(GLOB left RELATIVE "${WORK}/tmp" "${WORK}/tmp/*")
  list(SORT left)
  set(want ${ARGN})
  if(NOT left STREQUAL want)
    message(FATAL_ERROR "${sample}: TMPDIR holds '${left}', expected '${want}'")
  endif()
  foreach(f ${left})
    file(READ "${WORK}/tmp/${f}" text)
    if(NOT text STREQUAL "solid ShapeLod\nendsolid")
      message(FATAL_ERROR "${sample}: ${f} holds '${text}'")
    endif()
  endforeach()
  file(GLOB cwd RELATIVE "${WORK}/cwd" "${WORK}/cwd/*")
  if(NOT cwd STREQUAL name)
    message(FATAL_ERROR "${sample}: the working folder holds '${cwd}'")
  endif()
endfunction()
dump("pyopenjt/example_block_jt9.5.jt" "example_block_jt9.5.jt_0_0.stl")
dump("delphi-jt-loader/Fan v9.0.jt" "Fan v9.0.jt_0_0.stl" "Fan v9.0.jt_0_1.stl" "Fan v9.0.jt_1_0.stl"
     "Fan v9.0.jt_1_1.stl")

# A name with folders that TMPDIR lacks: no file anywhere, and the empty
# file the temporary-file service made is gone again.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/cwd" "${WORK}/tmp")
set(JTHOST_ENV ZUNOJTEnableDump=1 "TMPDIR=${WORK}/tmp")
jthost_run(out "${WORK}/cwd" "${SAMPLES}/pyopenjt/example_block_jt9.5.jt")
file(GLOB_RECURSE left "${WORK}/*")
if(left)
  message(FATAL_ERROR "dump under a missing folder left '${left}'")
endif()
file(REMOVE_RECURSE "${WORK}")
message("polylines and STL dumps checked")
