# Runs cmake/CheckLayers.cmake on small source trees written here, for both include forms:
# every include that climbs a layer or reaches past a page's context must fail the check and be
# named, and a tree of allowed includes must pass. Run with -DCHECK_SCRIPT=<CheckLayers.cmake>
# -DWORK_DIR=<scratch folder>.

# layer|included file: each must be refused from that layer.
set(refused
    "data|device/CentralModel.h"
    "data|controls/PageContext.h"
    "data|editors/EditorPage.h"
    "data|librarians/LibrarianFrame.h"
    "data|updates/DownloadUpdate.h"
    "data|app/MainComponent.h"
    "data|../device/CentralModel.h"
    "device|controls/PageContext.h"
    "device|editors/EditorPage.h"
    "device|librarians/LibrarianFrame.h"
    "device|updates/DownloadUpdate.h"
    "device|app/MainComponent.h"
    "controls|editors/EditorPage.h"
    "controls|librarians/LibrarianFrame.h"
    "controls|updates/DownloadUpdate.h"
    "controls|app/MainComponent.h"
    "editors|app/MainComponent.h"
    "editors|device/hid/HidBackend.h"
    "editors|device/sim/SimulatedDevice.h"
    "editors|device/DeviceReaderThread.h"
    "editors|device/protocol/HostReports.h"
    "editors|librarians/LibrarianFrame.h"
    "editors|updates/DownloadUpdate.h"
    "librarians|device/protocol/TransferFraming.h"
    "librarians|editors/EditorPage.h"
    "librarians|updates/DownloadUpdate.h"
    "updates|device/DeviceWriterThread.h"
    "updates|device/protocol/WireNumbers.h"
    "updates|editors/EditorPage.h"
    "updates|librarians/LibrarianFrame.h")

# layer|included file: each is allowed from that layer.
set(allowed
    "data|vector"
    "data|juce_core/juce_core.h"
    "data|DeviceModel.h"
    "device|data/DeviceModel.h"
    "controls|device/CentralModel.h"
    "editors|controls/PageContext.h"
    "editors|device/DeviceReader.h"
    "editors|device/protocol/DeviceCommands.h"
    "librarians|data/PresetBlock.h"
    "updates|device/DeviceWriter.h"
    "updates|juce_gui_basics/juce_gui_basics.h")

set(problems "")

# Writes one file per case under tree/<layer>/, includes written with open and close.
function(write_tree tree cases open close)
    file(REMOVE_RECURSE "${tree}")
    set(number 0)
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" parts "${case}")
        list(GET parts 0 layer)
        list(GET parts 1 included)
        math(EXPR number "${number} + 1")
        file(WRITE "${tree}/${layer}/Case${number}.h" "#pragma once\n\n  #  include ${open}${included}${close} // a comment\n")
    endforeach()
endfunction()

function(run_check tree result_var output_var)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${CHECK_SCRIPT}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(form quoted angled)
    if(form STREQUAL "quoted")
        set(open "\"")
        set(close "\"")
    else()
        set(open "<")
        set(close ">")
    endif()

    set(tree "${WORK_DIR}/${form}-refused")
    write_tree("${tree}" "${refused}" "${open}" "${close}")
    run_check("${tree}" result output)
    if(result EQUAL 0)
        string(APPEND problems "\n  ${form}: the check passed a tree of refused includes")
    endif()
    set(number 0)
    foreach(case IN LISTS refused)
        string(REPLACE "|" ";" parts "${case}")
        list(GET parts 0 layer)
        list(GET parts 1 included)
        math(EXPR number "${number} + 1")
        string(FIND "${output}" "src/${layer}/Case${number}.h includes ${open}${included}${close}" found)
        if(found EQUAL -1)
            string(APPEND problems "\n  ${form}: ${layer} including ${included} was not named")
        endif()
    endforeach()

    set(tree "${WORK_DIR}/${form}-allowed")
    write_tree("${tree}" "${allowed}" "${open}" "${close}")
    run_check("${tree}" result output)
    if(NOT result EQUAL 0)
        string(APPEND problems "\n  ${form}: the check refused a tree of allowed includes:\n${output}")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "The layer check went wrong:${problems}")
endif()
