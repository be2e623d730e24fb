# Checks how cmake/Layers.cmake reads a layer graph whose folders exist only in
# part. Run as: cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P LayersTest.cmake
cmake_minimum_required(VERSION 3.22)
include("${SOURCE_DIR}/cmake/Layers.cmake")

set(root "${WORK_DIR}/layers-test")
file(REMOVE_RECURSE "${root}")
# base and middle have sources, top has headers only; gap and hole have no
# folder, and empty has a folder without sources.
file(WRITE "${root}/base/a.cpp" "")
file(WRITE "${root}/middle/sub/b.cpp" "")
file(WRITE "${root}/top/c.h" "")
file(MAKE_DIRECTORY "${root}/empty")
file(WRITE "${root}/layers.txt" [=[
# a comment
base:
gap: base
hole: gap
middle: hole gap base
empty: middle
top: empty middle
roof: top
]=])

murkle_read_layers("${root}/layers.txt" "${root}")

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: got '${actual}', want '${expected}'")
  endif()
endfunction()

expect("layer names" "${MURKLE_LAYER_NAMES}" "base;gap;hole;middle;empty;top;roof")
expect("kind of base" "${MURKLE_LAYER_KIND_base}" "static")
expect("kind of gap" "${MURKLE_LAYER_KIND_gap}" "none")
expect("kind of middle (sources in a subfolder)" "${MURKLE_LAYER_KIND_middle}" "static")
expect("kind of empty (a folder without sources)" "${MURKLE_LAYER_KIND_empty}" "none")
expect("kind of top" "${MURKLE_LAYER_KIND_top}" "headers")
expect("kind of roof" "${MURKLE_LAYER_KIND_roof}" "none")
# A missing layer stands for what it uses, through any number of missing layers.
expect("gap stands for" "${MURKLE_LAYER_LINKS_gap}" "base")
expect("hole stands for" "${MURKLE_LAYER_LINKS_hole}" "base")
expect("middle links" "${MURKLE_LAYER_DEPS_middle}" "base")
expect("top links" "${MURKLE_LAYER_DEPS_top}" "middle")
expect("roof stands for" "${MURKLE_LAYER_LINKS_roof}" "top")
expect("base links" "${MURKLE_LAYER_DEPS_base}" "")

file(REMOVE_RECURSE "${root}")
