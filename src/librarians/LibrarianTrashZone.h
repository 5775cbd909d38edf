#pragma once

#include <juce_graphics/juce_graphics.h>

/** The area of a librarian page over its trash picture that takes drops, in page coordinates;
    both edges belong to it. */
struct LibrarianTrashZone
{
    static constexpr int Left = 611, Right = 673, Top = 209, Bottom = 271;

    static bool contains (juce::Point<int> position)
    {
        return position.x >= Left && position.x <= Right && position.y >= Top && position.y <= Bottom;
    }
};
