#include "app/CorvaneTelvoApplication.h"

START_JUCE_APPLICATION (CorvaneTelvoApplication)
