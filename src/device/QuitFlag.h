#pragma once

#include <atomic>

/** Set once when the program starts to quit; every thread and timer polls it. */
extern std::atomic<bool> gQuitRequested;
