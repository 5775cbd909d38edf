#pragma once

#include "controls/CorvaneComboBox.h"
#include "controls/PageContext.h"
#include "data/SerialLog.h"
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** The factory form that gives a serial number to a device that has none ("FFFFFFFF"). It
    builds the serial from the model, the date and the day's next free index, records it in the
    day's log, sends it once the disk has confirmed the log, and confirms it in the log once the
    device has come back on a new connection under it. Its texts are in French.

    Timer 0 shows Send while a blank device is open; timer 1 runs from Send until the
    confirmation is on the disk, and the main component keeps the form while it runs. The log's
    flushes run on the central model's flusher: the message thread never waits for the disk. */
class UpdateSerialComponent : public juce::ComboBox::Listener,
                              public juce::Component,
                              public juce::TextEditor::Listener,
                              public juce::MultiTimer,
                              public juce::Button::Listener
{
public:
    explicit UpdateSerialComponent (const PageContext& context);
    ~UpdateSerialComponent() override;

    void comboBoxChanged (juce::ComboBox* box) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button* button) override;

    /** Records the editor's serial in the log of the chosen day and has the log flushed;
        onDisk runs once the disk has confirmed it. False (and the user told) when the log could
        not be read or written; a flush the disk does not confirm is told the same way, and
        onDisk does not run then. */
    bool writeSerialLog (SerialLog::Status status, std::function<void()> onDisk);

    /** Reads the log of the chosen day for the next free index, selects it and rebuilds the
        serial. */
    void findNextIndex();

    // What the form shows, for its tests
    juce::String getSerialText() const { return mTxtSerial.getText(); }
    juce::String getInfoText() const { return mLblInfo.getText(); }
    int getNextIndex() const { return mNextIndex; }
    bool isSendShown() const { return mButtonSend.isVisible(); }
    bool isSendEnabled() const { return mButtonSend.isEnabled(); }
    bool isWaitingForRestart() const { return isTimerRunning (ConfirmationTimer) && ! mLogFlushPending; }
    /** The log was written and the disk's answer is awaited. */
    bool isLogFlushPending() const { return mLogFlushPending; }
    juce::Button& getSendButton() { return mButtonSend; }
    juce::Button& getManualButton() { return mRdBManuel; }
    juce::Button& getAutomaticButton() { return mRdBAuto; }
    juce::TextEditor& getSerialEditor() { return mTxtSerial; }
    juce::ComboBox& getDeviceBox() { return mCBDevice; }
    juce::ComboBox& getDayBox() { return mCBDay; }
    juce::ComboBox& getMonthBox() { return mCBMonth; }
    juce::ComboBox& getYearBox() { return mCBYear; }
    juce::ComboBox& getIndexBox() { return mCBIndex; }

    static constexpr int ShowSendTimer = 0;
    static constexpr int ConfirmationTimer = 1;
    static constexpr int TickMs = 50;
    /** Between the serial command and the new selection: the device drops off meanwhile. */
    static constexpr int RestartPauseMs = 250;
    /** The new connection must have reported for this long before the serial counts as written. */
    static constexpr int SettledConnectionMs = 1000;

private:
    void selectConnectedModelAndToday();
    void setCombosEnabled (bool enabled);
    /** The next free index of the chosen day's log; the log's failure is kept to be told. */
    void readNextIndex();
    /** Reads typed text back into the combos; the index follows the typed day. */
    void readBackTypedSerial();
    /** The serial of the five combos, set as the editor's text and checked. */
    void rebuildSerial();
    void showSerial (const juce::String& serial);
    /** Enables Send and writes the information text for the editor's serial. */
    void validate();
    /** The writer of the blank device the serial is for; null when there is none any more. */
    DeviceWriter* getWriterForSerial() const;
    /** The step after the log's flush: the serial goes out, unless its device has gone. */
    void sendSerial (const juce::String& serial);
    /** Shows and keeps to tell that the log was not updated. */
    void noteLogNotWritten (SerialLog::Status status, const juce::String& reason, const juce::File& file);
    void followRestart();
    void confirm();
    void tellPendingFailure();

    bool isBlankDeviceOpen() const;
    bool isDateChosen() const;
    juce::File getChosenLogFile() const;

    PageContext mContext;

    juce::TextButton mButtonSend;
    juce::TextEditor mTxtSerial;
    juce::ToggleButton mRdBAuto, mRdBWrite, mRdBManuel;
    juce::Label mLblProduct, mLblDay, mLblSerial, mLblProductValue, mLblDayValue, mLblIndex, mLblIndexValue;
    CorvaneComboBox mCBDevice { "mCBDevice" }, mCBMonth { "mCBMonth" }, mCBYear { "mCBYear" },
        mCBDay { "mCBDay" }, mCBIndex { "mCBIndex" };
    juce::Label mLblInfo;
    int mNextIndex = 1;

    juce::String mLogError; // why the chosen day's log cannot be read; empty when it can
    juce::StringArray mToldLogFiles; // unreadable logs the user was told of
    juce::String mFailureToTell; // told from timer 0, outside the handler that met it

    juce::String mSentSerial; // put on record as sent: it may go again
    bool mLogFlushPending = false;
    juce::int64 mSentAtMs = 0;
    bool mSerialSelected = false; // the new serial is the selection: the reader waits for it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateSerialComponent)
};
