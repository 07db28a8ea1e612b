# Shared settings for every target of the project: warnings on our own code,
# as errors when VELTO_WARNINGS_AS_ERRORS is on (CI turns it on; a user's
# build is not stopped by what a newer compiler starts to warn about).
function(velto_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_UNITY_BUILD)
    # A unity build includes every source file into a generated one, so GCC
    # takes a class defined in a source file for one defined in a header and
    # warns when it uses a type of that file's anonymous namespace (a test
    # beside its fixture). Each source is still compiled once; the warning
    # keeps guarding real headers in builds without unity.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(VELTO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects the sources of a folder tree; new files are picked up on the next build.
function(velto_glob_sources out_var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  list(SORT result)
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()
