# The host program's triangle and shape LOD counts on the sample files, at
# the finest level of detail: as they are, with the tri-strip merge switched
# off, and with ImportEdges off (none of which may change a count). The
# figures were measured by two independent readers. Without samples it says
# so, and CTest counts the test as skipped.
#   cmake -DJTHOST=<program> -DSAMPLES=<folder> -P jthost_triangles.cmake
if(NOT IS_DIRECTORY "${SAMPLES}")
  message(FATAL_ERROR "SKIP: samples folder ${SAMPLES} not found")
endif()

# file | triangles | shape_lods
set(table
  "delphi-jt-loader/Fan v9.0.jt|11778|4"
  "delphi-jt-loader/Pump v9.5.jt|42308|3"
  "delphi-jt-loader/Radial_Engine v9.5.jt|468768|287"
  "delphi-jt-loader/butterflyvalve_v8.0.jt|12554|12"
  "pyopenjt/example_block_jt9.5.jt|12|1"
  "pyopenjt/opening_protection_plate1_jt9.5.jt|800|3"
  "pyopenjt/san2.jt|1543195|850"
  "pyopenjt/fishing_reel/bail_wire2.jt|880|1"
  "pyopenjt/fishing_reel/body.jt|1711|2"
  "pyopenjt/fishing_reel/button.jt|286|1"
  "pyopenjt/fishing_reel/drag_knob.jt|494|2"
  "pyopenjt/fishing_reel/handle.jt|106|2"
  "pyopenjt/fishing_reel/handle1_2.jt|502|1"
  "pyopenjt/fishing_reel/handle_2.jt|1540|1"
  "pyopenjt/fishing_reel/part1.jt|330|2"
  "pyopenjt/fishing_reel/part4.jt|1150|1"
  "pyopenjt/fishing_reel/part5.jt|392|1"
  "pyopenjt/fishing_reel/rotor.jt|1340|1"
  "pyopenjt/fishing_reel/spool.jt|1178|2"
  "pyopenjt/fishing_reel.jt|9909|17"
  "pyopenjt/example_block_jt8.1.jt|12|1")

include(${CMAKE_CURRENT_LIST_DIR}/jthost_run.cmake)

# run(<output variable> <merge: unset or 0> <file> [jthost arguments...])
function(run out merge file)
  if(merge STREQUAL "unset")
    set(JTHOST_ENV --unset=ZUNOMERGETRISTRIPS)
  else()
    set(JTHOST_ENV ZUNOMERGETRISTRIPS=${merge})
  endif()
  jthost_run(text "${CMAKE_CURRENT_BINARY_DIR}" "${SAMPLES}/${file}" --lod 1 ${ARGN})
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(row ${table})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 file)
  list(GET fields 1 triangles)
  list(GET fields 2 lods)
  foreach(mode "unset" "0" "edges")
    if(mode STREQUAL "edges")
      run(out unset "${file}" --option JT.Part.Reader.ImportEdges=false)
    else()
      run(out ${mode} "${file}")
    endif()
    jthost_expect("${out}" "${file} (${mode})" triangles ${triangles})
    jthost_expect("${out}" "${file} (${mode})" shape_lods ${lods})
  endforeach()
endforeach()

# The assembly's parts are visualized through their own documents, once each.
run(out unset "pyopenjt/fishing_reel.jt")
jthost_expect("${out}" fishing_reel.jt part_documents_visualized 12)
jthost_expect("${out}" fishing_reel.jt visualization_result 0x1000001)
# Faces: one per JT 8 LOD when merged, one per strip otherwise; one per group of a mesh.
run(out unset "pyopenjt/example_block_jt8.1.jt")
jthost_expect("${out}" example_block_jt8.1.jt faces 1)
run(out 0 "pyopenjt/example_block_jt8.1.jt")
jthost_expect("${out}" "example_block_jt8.1.jt (merge off)" faces 6)
run(out unset "pyopenjt/example_block_jt9.5.jt")
jthost_expect("${out}" example_block_jt9.5.jt faces 6)
list(LENGTH table count)
message("triangle counts checked on ${count} sample files")
