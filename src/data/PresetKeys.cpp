/*
 * Looks an id up in the header keys, then the instance keys, skipping texts.
 */
#include "PresetKeys.h"

const char* PresetKeys::nameOf (int id)
{
    for (const auto& key : Header)
        if (key.mId == id)
            return key.mName;

    for (const auto& key : Instance)
        if (key.mId == id && key.mTextLength == 0)
            return key.mName;

    return "";
}
