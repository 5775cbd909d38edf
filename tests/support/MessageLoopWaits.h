#pragma once

#include <functional>

/** A deadline no loaded machine reaches while the condition is on its way. */
constexpr int MessageWaitDeadlineMs = 30000;

/** Runs the message loop until the condition holds, or until the deadline passes (false). */
bool runMessagesUntil (const std::function<bool()>& condition, int deadlineMs = MessageWaitDeadlineMs);

/** Delivers every message posted so far: a marker posted now runs after all of them. */
bool runPendingMessages();
