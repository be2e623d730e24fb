# Reads cmake/layers.txt and makes one library per layer folder, linked
# exactly as the file says. A layer whose folder holds no sources yet makes no
# target: whatever uses it links the layers it uses instead, so the graph
# stays whole while folders appear one by one.

# Reads a layers file and looks at the folders under `root`. Sets, in the
# caller's scope: MURKLE_LAYER_NAMES (every declared layer, in file order) and
# for each layer N: MURKLE_LAYER_KIND_N ("static" with sources, "headers" with
# headers only, "none" without a folder or sources), MURKLE_LAYER_LINKS_N (the
# targets that linking N stands for: N itself when it makes a target,
# otherwise what its own dependencies stand for) and MURKLE_LAYER_DEPS_N (the
# targets N itself links). Needs no project, so a script can check it.
function(murkle_read_layers layers_file root)
  file(STRINGS "${layers_file}" lines)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z_]+):(.*)$")
      message(FATAL_ERROR "layers.txt: cannot read line '${line}'")
    endif()
    set(name "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" deps)
    separate_arguments(deps)
    set(links "")
    foreach(d IN LISTS deps)
      if(NOT d IN_LIST names)
        message(FATAL_ERROR "layers.txt: ${name} uses ${d}, which is not declared above it")
      endif()
      list(APPEND links ${MURKLE_LAYER_LINKS_${d}})
    endforeach()
    list(REMOVE_DUPLICATES links)
    list(APPEND names "${name}")

    file(GLOB_RECURSE cpps "${root}/${name}/*.cpp")
    file(GLOB_RECURSE headers "${root}/${name}/*.h")
    if(cpps)
      set(kind static)
    elseif(headers)
      set(kind headers)
    else()
      set(kind none)
    endif()
    if(kind STREQUAL "none")
      set(MURKLE_LAYER_LINKS_${name} "${links}")
    else()
      set(MURKLE_LAYER_LINKS_${name} "${name}")
    endif()
    set(MURKLE_LAYER_LINKS_${name} "${MURKLE_LAYER_LINKS_${name}}" PARENT_SCOPE)
    set(MURKLE_LAYER_DEPS_${name} "${links}" PARENT_SCOPE)
    set(MURKLE_LAYER_KIND_${name} "${kind}" PARENT_SCOPE)
  endforeach()
  set(MURKLE_LAYER_NAMES "${names}" PARENT_SCOPE)
endfunction()

function(murkle_add_layers)
  murkle_read_layers("${CMAKE_SOURCE_DIR}/cmake/layers.txt" "${CMAKE_SOURCE_DIR}")
  # Sources added or removed later make CMake read the folders again.
  foreach(name IN LISTS MURKLE_LAYER_NAMES)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         "${CMAKE_SOURCE_DIR}/${name}/*.cpp" "${CMAKE_SOURCE_DIR}/${name}/*.h")
    set_property(GLOBAL PROPERTY MURKLE_LAYER_LINKS_${name} "${MURKLE_LAYER_LINKS_${name}}")
    if(MURKLE_LAYER_KIND_${name} STREQUAL "none")
      continue()
    endif()
    if(MURKLE_LAYER_KIND_${name} STREQUAL "static")
      add_library(${name} STATIC ${srcs})
      target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
      target_link_libraries(${name} PUBLIC ${MURKLE_LAYER_DEPS_${name}})
    else()
      add_library(${name} INTERFACE)
      target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
      target_link_libraries(${name} INTERFACE ${MURKLE_LAYER_DEPS_${name}})
    endif()
    set_property(GLOBAL APPEND PROPERTY MURKLE_LAYERS ${name})
    if(EXISTS "${CMAKE_SOURCE_DIR}/${name}/Layer.cmake")
      include("${CMAKE_SOURCE_DIR}/${name}/Layer.cmake")
    endif()
  endforeach()
endfunction()

# Links `target` to the named layers as `scope` (PUBLIC, PRIVATE, INTERFACE);
# a layer without a folder yet stands for the layers it uses.
function(murkle_link_layers target scope)
  foreach(layer IN LISTS ARGN)
    get_property(known GLOBAL PROPERTY MURKLE_LAYER_LINKS_${layer} SET)
    if(NOT known)
      message(FATAL_ERROR "${target} links ${layer}, which cmake/layers.txt does not declare")
    endif()
    get_property(links GLOBAL PROPERTY MURKLE_LAYER_LINKS_${layer})
    target_link_libraries(${target} ${scope} ${links})
  endforeach()
endfunction()
