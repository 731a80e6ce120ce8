# What keeps a clean build short on two cores: unity builds, a compiler cache when there is one,
# and a faster linker when there is one.
#
# Unity builds: the .cpp files of a target are compiled in batches, each batch one translation
# unit, so the Qt and GoogleTest headers are read, and the templates that every file uses are
# instantiated and compiled, once per batch instead of once per file. A batch holds whole folders
# of one target, in name order, up to WHISKERLY_UNITY_BATCH_BYTES of source; a folder larger than
# that is cut into about equal batches of its own, its files in name order. A file that makes its
# folder outgrow the batch moves the folder to the next one. The rule for every .cpp file:
#   names local to the file (in an anonymous namespace, static, or a `using` alias at file
#   scope) must not be declared by another .cpp of the same target. Name them after what they
#   do in this file (`workDayEnabledKey`, not `enabledKey`), or share them through a header.
# A clash shows at once as "redefinition of ..." or "conflicting declaration". A file that cannot
# follow the rule is named with whiskerly_unity_separate() in the CMakeLists.txt that builds it
# and compiled on its own. moc's files and files with compile options of their own are never
# batched; the generated D-Bus proxies are batched among themselves.
option(WHISKERLY_UNITY_BUILD "Compile the sources of each target in batches" ON)
# Each batch costs its precompiled header's pending templates again (about 1.5 s for the app
# tests) and compiles its own copy of every inline function it uses: in 23 batches of one folder
# each, a quarter of the app tests' code was such copies. 192 KiB keeps the longest batch near
# half a minute on one core, so that the last of them do not leave a core of two idle for long.
set(WHISKERLY_UNITY_BATCH_BYTES 196608 CACHE STRING "Most bytes of source per unity batch")
# The generated D-Bus proxies are batched by count: they do not exist yet when batches are made.
set(whiskerly_unity_generated_batch 32)

# GCC collects its garbage only once its heap is past 1 GiB and five times what the last
# collection kept: a unity batch compiles 6-8% faster for about a tenth more memory (1 GiB for
# the largest batch), and the objects are byte for byte the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=400 --param=ggc-min-heapsize=1048576)
endif()

# The folders gathered in `open` (whiskerly_unity's variables) become one batch.
macro(whiskerly_unity_close_batch)
  if(NOT open STREQUAL "")
    list(GET open 0 first)
    list(GET open -1 last)
    set(name "folders_${first}")
    if(NOT last STREQUAL first)
      set(name "${name}_to_${last}")
    endif()
    foreach(member IN LISTS open)
      set_source_files_properties(${files_${member}} PROPERTIES UNITY_GROUP "${name}")
    endforeach()
    set(open "")
    set(open_bytes 0)
  endif()
endmacro()

# Batches the sources of `target`; call it where the target is made.
function(whiskerly_unity target)
  if(NOT WHISKERLY_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(root ${target} SOURCE_DIR)
  set(folders "")
  set(generated_count 0)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${root})
    string(FIND "${path}" "${root}/" at)
    get_source_file_property(separate ${path} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated ${path} GENERATED)
    if(NOT path MATCHES "\\.cpp$" OR separate)
      continue()
    elseif(at EQUAL 0 AND NOT generated)
      file(RELATIVE_PATH relative ${root} ${path})
      get_filename_component(folder "${relative}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      if(key STREQUAL "")
        set(key root)
      endif()
      if(NOT DEFINED bytes_${key})
        list(APPEND folders ${key})
        set(bytes_${key} 0)
        set(files_${key} "")
        set(sizes_${key} "")
      endif()
      file(SIZE ${path} size)
      list(APPEND files_${key} ${path})
      list(APPEND sizes_${key} ${size})
      math(EXPR bytes_${key} "${bytes_${key}} + ${size}")
    elseif(generated)
      math(EXPR batch "${generated_count} / ${whiskerly_unity_generated_batch}")
      math(EXPR generated_count "${generated_count} + 1")
      set_source_files_properties(${path} PROPERTIES UNITY_GROUP "generated_${batch}")
    endif()
  endforeach()
  list(SORT folders)

  # Whole folders fill a batch in name order; the batch is named after its first and last.
  set(open "")
  set(open_bytes 0)
  foreach(key IN LISTS folders)
    math(EXPR with "${open_bytes} + ${bytes_${key}}")
    if(with GREATER WHISKERLY_UNITY_BATCH_BYTES)
      whiskerly_unity_close_batch()
    endif()
    if(bytes_${key} GREATER WHISKERLY_UNITY_BATCH_BYTES)
      # Too large for one batch: batches of its own, as many as the bound needs and about equal.
      math(EXPR pieces "(${bytes_${key}} + ${WHISKERLY_UNITY_BATCH_BYTES} - 1) / ${WHISKERLY_UNITY_BATCH_BYTES}")
      math(EXPR share "${bytes_${key}} / ${pieces}")
      math(EXPR last_piece "${pieces} - 1")
      set(piece 0)
      set(piece_bytes 0)
      foreach(path size IN ZIP_LISTS files_${key} sizes_${key})
        math(EXPR with "${piece_bytes} + ${size} / 2")
        if(piece_bytes GREATER 0 AND with GREATER share AND piece LESS last_piece)
          math(EXPR piece "${piece} + 1")
          set(piece_bytes 0)
        endif()
        math(EXPR piece_bytes "${piece_bytes} + ${size}")
        set_source_files_properties(${path} PROPERTIES UNITY_GROUP "folder_${key}_${piece}")
      endforeach()
    else()
      list(APPEND open ${key})
      math(EXPR open_bytes "${open_bytes} + ${bytes_${key}}")
    endif()
  endforeach()
  whiskerly_unity_close_batch()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Precompiled headers: one per library, made by a target of its own (`name`) that has the
# library's compile options but none of its definitions, so that the library and the programs
# built on it can all use it: GCC refuses a header precompiled with a definition that the using
# file lacks. Each test program has one of its own, its library's plus GoogleTest (and Qt Test
# for the app tests), which every test batch would read otherwise. Further libraries are given in
# ARGN for their compile options and include folders.
function(whiskerly_shared_pch name header)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PchAnchor.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${header})
  whiskerly_warnings(${name})
endfunction()

# Programs that no test and no resource needs: the benchmarks, the developer tools, the probes that
# no test starts. WHISKERLY_EXTRAS_IN_ALL=OFF (CI's test build) leaves them out of the default
# build; `--target extras` builds them all in any configuration.
option(WHISKERLY_EXTRAS_IN_ALL "Build the benchmarks and developer tools by default" ON)
add_custom_target(extras)
function(whiskerly_extra target)
  add_dependencies(extras ${target})
  if(NOT WHISKERLY_EXTRAS_IN_ALL)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# Keeps files out of the batches of the targets made in the current CMakeLists.txt.
function(whiskerly_unity_separate)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# ccache when it is installed and no other launcher was chosen; never required. Paths below the
# project's root are hashed relative to it, so clones of the project share their entries.
# Precompiled headers need ccache's pch_defines and time_macros sloppiness, so it is added to a
# ccache launcher given on the command line too.
option(WHISKERLY_CCACHE "Use ccache when it is installed" ON)
find_program(WHISKERLY_CCACHE_PROGRAM ccache)
set(whiskerly_ccache_sloppiness CCACHE_SLOPPINESS=pch_defines,time_macros)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${whiskerly_ccache_sloppiness}
    ${CMAKE_CXX_COMPILER_LAUNCHER})
elseif(WHISKERLY_CCACHE AND WHISKERLY_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    ${whiskerly_ccache_sloppiness} ${WHISKERLY_CCACHE_PROGRAM})
endif()

# GCC's heap allocations on transparent huge pages through glibc's malloc (glibc 2.35 and later;
# an older glibc or a kernel without them ignores it): a unity batch or a precompiled header
# takes 10-15% less time, with a fifth to a half fewer page faults. Only the compiler runs so.
option(WHISKERLY_COMPILER_HUGE_PAGES "Let the compiler's heap use transparent huge pages" ON)
find_program(WHISKERLY_ENV_PROGRAM env)
if(WHISKERLY_COMPILER_HUGE_PAGES AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND WHISKERLY_ENV_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${WHISKERLY_ENV_PROGRAM} GLIBC_TUNABLES=glibc.malloc.hugetlb=1
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# mold, else lld, else gold, the first that is installed: lld links the app tests in 0.7 s, gold
# in 1.4 s, the default linker in 3.1 s.
option(WHISKERLY_FAST_LINKER "Link with mold, lld or gold when installed" ON)
if(WHISKERLY_FAST_LINKER)
  find_program(WHISKERLY_MOLD mold)
  find_program(WHISKERLY_LLD ld.lld)
  find_program(WHISKERLY_GOLD ld.gold)
  if(WHISKERLY_MOLD)
    add_link_options(-fuse-ld=mold)
  elseif(WHISKERLY_LLD)
    add_link_options(-fuse-ld=lld)
  elseif(WHISKERLY_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

# moc follows every #include it can find, the C++ library's headers too, which hold nothing it
# acts on: the app library's 99 headers took it about a minute of processor time. Without the
# compiler's own include folders (Qt's and ours stay) it writes the same files in a third of the
# time. whiskerly_moc_options() hands the wrapper to every target that runs moc; call it once
# all targets are made.
option(WHISKERLY_MOC_WITHOUT_SYSTEM_HEADERS "Run moc without the compiler's own include folders" ON)
function(whiskerly_moc_options)
  if(NOT WHISKERLY_MOC_WITHOUT_SYSTEM_HEADERS OR NOT TARGET Qt6::moc)
    return()
  endif()
  set(skipped "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(APPEND skipped "\"-I${dir}\"")
  endforeach()
  if(NOT skipped)
    return()
  endif()
  list(JOIN skipped "|" skipped)
  get_target_property(moc Qt6::moc LOCATION)
  set(wrapper ${PROJECT_BINARY_DIR}/whiskerly-moc)
  # Written only when it changes: a newer moc makes every target's moc step run again.
  file(WRITE ${wrapper}.new "#!/bin/sh
# moc without the compiler's own include folders; written by cmake/FastBuild.cmake.
for arg do
  shift
  case $arg in
    ${skipped}) ;;
    *) set -- \"$@\" \"$arg\" ;;
  esac
done
exec \"${moc}\" \"$@\"
")
  file(CHMOD ${wrapper}.new PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  file(COPY_FILE ${wrapper}.new ${wrapper} ONLY_IF_DIFFERENT)
  file(REMOVE ${wrapper}.new)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
      endif()
    endforeach()
  endwhile()
endfunction()
