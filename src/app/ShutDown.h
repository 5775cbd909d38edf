#pragma once

#include <iostream>

class MainComponent;

/** Time the writer gets to send what is still queued (a leave-manager-mode command) once the
    shown page is gone. */
constexpr int WriterFlushMs = 200;

/** Longest wait for each device thread to end; their reads wait in slices of 100 ms, so the
    whole shut-down fits in about a second. */
constexpr int ThreadJoinMs = 500;

/** The one way the program stops its work, whatever asked it to quit: deletes the shown page,
    lets the writer send what is pending, cancels downloads and the product-list fetch and ends
    the picture decoding (through the main component), ends the toolkit's animations (their windows must go while the display
    is open), sets gQuitRequested, joins every device thread, enumeration pass and recording
    conversion left by a page with a bounded wait and destroys the central model, which saves
    Telvo.cfg and lets its file flusher finish for a bounded time. Nothing modal opens: what
    there is to tell about Telvo.cfg goes to notices. A second call finds nothing left to do.
    mainComponent may be null. */
void shutDownTelvo (MainComponent* mainComponent, std::ostream& notices = std::cerr);
