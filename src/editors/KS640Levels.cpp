/*
 * Turns the output mode into the second output's range, suffix and unit picture; any mode but 1
 * and 2 gets the default, hidden struct.
 */
#include "KS640Levels.h"

namespace KS640Levels
{
KS640SecondOutput getSecondOutput (int outputMode)
{
    if (outputMode == 1)
        return { true, -95.0, 12.0, "dB", "ks640_unit_db" };
    if (outputMode == 2)
        return { true, 0.0, 100.0, "%", "ks640_unit_percent" };
    return {};
}
} // namespace KS640Levels
