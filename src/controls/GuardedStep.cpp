/*
 * Uses a weak pointer to owner to tell whether busy still exists after step.
 */
#include "GuardedStep.h"

void runGuardedStep (juce::Component& owner, bool& busy, const std::function<void()>& step)
{
    juce::Component::SafePointer<juce::Component> alive (&owner);
    busy = true;
    step();
    if (alive != nullptr)
        busy = false;
}
