# Lowest first. A target may link its own layer and those before it, and a file may include from them.
set(BUBBLE_LAYERS
    "Platform/(base|kvstore)"
    "Platform/engine"
    "Platform"
    "Libraries/engine_ext"
    "Libraries/(audio|particles|bake|texmerge)"
    "Libraries/sandove"
    "Libraries/tarvenn_sdk"
    "Libraries/bubble_sdk"
    "Classes"
    "Apps"
    "(Tools|Tests|Benchmarks)")

# The index in BUBBLE_LAYERS of a path relative to the project root; -1 for none.
function(bubble_layer_of out path)
    set(index 0)
    foreach(layer IN LISTS BUBBLE_LAYERS)
        if(path MATCHES "^${layer}(/|$)")
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()
