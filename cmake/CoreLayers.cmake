# The viewer core, layer by layer from the bottom. A layer may use only the
# layers before it; each folder's CMakeLists.txt names the ones it uses, and
# the test core_layering checks every include against this order.
set(SELFSHOW_CORE_LAYERS document platform state codes bars input actions render locate viewer)

# The core's sources, in layer order, from the source tree at root.
function(selfshow_core_sources out_var root)
  set(all)
  foreach(layer IN LISTS SELFSHOW_CORE_LAYERS)
    file(GLOB sources CONFIGURE_DEPENDS ${root}/${layer}/*.cpp)
    list(APPEND all ${sources})
  endforeach()
  set(${out_var} ${all} PARENT_SCOPE)
endfunction()
