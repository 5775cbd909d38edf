#pragma once

#include <iosfwd>

class CentralModel;
namespace juce
{
class String;
}

/** Shows, through the message service, what the central model has to tell about Telvo.cfg
    (a file set aside, a failed write); nothing when there is nothing new. */
void showConfigNotice (CentralModel& model);

/** Writes a notice about Telvo.cfg to out when no message can be shown any more (the program
    is ending: nothing modal opens then); nothing when it is empty. */
void printConfigNotice (const juce::String& notice, std::ostream& out);
