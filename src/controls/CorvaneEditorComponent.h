#pragma once

/** How the editor pages read and set a knob or a switch without knowing its widget class. */
class CorvaneEditorComponent
{
public:
    virtual double getValue() const = 0;

    /** Notifies the control's listeners when sendUpdate is set, at once when synchronous is. */
    virtual void setValue (double value, bool sendUpdate, bool synchronous) = 0;

protected:
    // Controls are never deleted through this interface.
    ~CorvaneEditorComponent() = default;
};
