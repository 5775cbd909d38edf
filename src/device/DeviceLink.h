#pragma once

/** Ends the device link: stops every reader, then every writer thread, each within timeoutMs,
    and deletes the long-lived device list. */
void releaseDeviceLink (int timeoutMs);
