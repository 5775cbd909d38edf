#pragma once

/** Implemented by the editor pages: rebuilds the preset combo box's list (from the device or
    the preset folder) just before its pop-up opens. */
class PresetListRefresher
{
public:
    virtual void refreshPresetList() = 0;

protected:
    ~PresetListRefresher() = default;
};
