/*
 * Turns a position in an HR-310 or KS-640 parameter block into a row of that model's parameter
 * table, by a fixed rule per model and without any state. The image builders in
 * ParameterImages.cpp ask for the row of one position after another, so a changed pair here moves
 * a value within the image.
 */
#include "ParameterBlockMap.h"

// Positions 10 to 59 reach rows 1 to 49 once each, with 19 as the one gap. Row 50, the equaliser
// switch, has no position of its own.
int mapHR310BlockPosition (int position)
{
    switch (position)
    {
        case 10:
            return 1;
        case 11:
            return 3;
        case 12:
            return 4;
        case 13:
            return 2;
        case 14:
            return 5;
        case 15:
            return 6;
        case 16:
            return 7;
        case 17:
            return 9;
        case 18:
            return 10;
        case 20:
            return 20;
        case 21:
            return 21;
        case 22:
            return 23;
        case 23:
            return 24;
        case 24:
            return 25;
        case 25:
            return 26;
        case 26:
            return 27;
        case 27:
            return 28;
        case 28:
            return 31;
        case 29:
            return 32;
        case 30:
            return 29;
        case 31:
            return 30;
        case 32:
            return 33;
        case 33:
            return 8;
        case 34:
            return 13;
        case 35:
            return 19;
        case 36:
            return 22;
        case 37:
            return 14;
        case 38:
            return 15;
        case 39:
            return 16;
        case 40:
            return 17;
        case 41:
            return 18;
        case 42:
            return 11;
        case 43:
            return 12;
        case 44:
            return 34;
        case 45:
            return 35;
        case 46:
            return 36;
        case 47:
            return 37;
        case 48:
            return 38;
        case 49:
            return 39;
        case 50:
            return 40;
        case 51:
            return 42;
        case 52:
            return 43;
        case 53:
            return 41;
        case 54:
            return 44;
        case 55:
            return 45;
        case 56:
            return 46;
        case 57:
            return 48;
        case 58:
            return 49;
        case 59:
            return 47;
        // Position 19 and the name positions end here; row 0 is blank in the table, so 0 cannot be
        // mistaken for a parameter.
        default:
            return 0;
    }
}

// Positions 10 to 48 reach rows 1 to 39 once each; the caller adds KS640ChannelRows for channel B.
int mapKS640BlockPosition (int position)
{
    switch (position)
    {
        case 10:
            return 7;
        case 11:
            return 9;
        case 12:
            return 10;
        case 13:
            return 8;
        case 14:
            return 11;
        case 15:
            return 12;
        case 16:
            return 13;
        case 17:
            return 14;
        case 18:
            return 15;
        case 19:
            return 16;
        case 47:
            return 17;
        case 48:
            return 18;
        default:
            break;
    }

    // Position 20 gives row 19 (EQ Mode) and 40 gives row 39 (Mute).
    if (position >= 20 && position <= 40)
        return position - 1;
    // The power amp's rows: 41 gives row 1 and 46 gives row 6.
    if (position >= 41 && position <= 46)
        return position - 40;
    return 0;
}
