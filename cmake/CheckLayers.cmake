# Fails the build when a source file includes a layer above its own, or a page reaches past its
# PageContext. Run with -DSOURCE_DIR=<repo>/src.
#
#   data      <- device <- controls <- pages (editors, librarians, updates) <- app
#
# A page talks to the device only through the writer and reader interfaces and the central model:
# never the HID layer, the simulated devices, the thread classes or the report builders, and
# never another page's folder or the application.

set(page_forbidden
    "^app/"
    "^device/(hid|sim)/"
    "^device/Device[A-Za-z]*Thread\\.h$"
    "^device/protocol/(HostReports|DeviceReports|TransferFraming|WireNumbers)\\.h$")

set(rules_data "^(device|controls|editors|librarians|updates|app)/")
set(rules_device "^(controls|editors|librarians|updates|app)/")
set(rules_controls "^(editors|librarians|updates|app)/")
set(rules_editors ${page_forbidden} "^(librarians|updates)/")
set(rules_librarians ${page_forbidden} "^(editors|updates)/")
set(rules_updates ${page_forbidden} "^(editors|librarians)/")

# No layer climbs out of its folder by a relative path.
foreach(layer data device controls editors librarians updates)
    list(APPEND rules_${layer} "(^|/)\\.\\./")
endforeach()

set(violations "")
foreach(layer data device controls editors librarians updates)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(file IN LISTS files)
        # Both forms: a folder of ours reached as <device/...> is the same climb as "device/...".
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<][^\">]*[\">]).*$" "\\1" written "${line}")
            string(REGEX REPLACE "^.(.*).$" "\\1" included "${written}")
            foreach(rule IN LISTS rules_${layer})
                if(included MATCHES "${rule}")
                    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
                    string(APPEND violations "\n  src/${shown} includes ${written}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that go against the layers (see docs/architecture.md):${violations}")
endif()
