/*
 * Defines the process-wide quit flag, which is false at start-up.
 */
#include "QuitFlag.h"

std::atomic<bool> gQuitRequested { false };
