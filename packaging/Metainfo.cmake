# Writes the AppStream metainfo from org.mewtide.Mewtide.metainfo.xml.in. AppStream takes only web
# addresses for screenshots, so they are listed only when a distributor's host is given; the same
# images are installed in share/mewtide/screenshots for that host to serve.
# Also runs as a script (cmake -P) with -DMETAINFO_OUTPUT, -DPROJECT_VERSION, -DWHISKERLY_RELEASE_DATE,
# -DMEWTIDE_SCREENSHOTS_URL and -DMETAINFO_SCREENSHOTS (a ;-list of file names).
function(whiskerly_write_metainfo template output url screenshots)
  set(WHISKERLY_METAINFO_SCREENSHOTS "")
  if(NOT url STREQUAL "" AND screenshots)
    string(REGEX REPLACE "/+$" "" base "${url}")
    set(block "  <screenshots>\n")
    set(first TRUE)
    foreach(name IN LISTS screenshots)
      if(first)
        string(APPEND block "    <screenshot type=\"default\">\n")
        set(first FALSE)
      else()
        string(APPEND block "    <screenshot>\n")
      endif()
      string(APPEND block "      <image type=\"source\" width=\"1280\" height=\"800\">${base}/${name}</image>\n    </screenshot>\n")
    endforeach()
    string(APPEND block "  </screenshots>\n")
    set(WHISKERLY_METAINFO_SCREENSHOTS "${block}")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  whiskerly_write_metainfo(${CMAKE_CURRENT_LIST_DIR}/org.mewtide.Mewtide.metainfo.xml.in ${METAINFO_OUTPUT}
    "${MEWTIDE_SCREENSHOTS_URL}" "${METAINFO_SCREENSHOTS}")
endif()
