#pragma once

/** Ends the device link: stops every reader, then every writer thread, each within timeoutMs,
    and every enumeration object, each pass within timeoutMs. */
void releaseDeviceLink (int timeoutMs);
