#pragma once

#include "controls/CorvaneComboBox.h"
#include "controls/LinkIdentity.h"
#include "controls/PageContext.h"
#include "data/SerialLogIndex.h"
#include "device/WriterReceipt.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

/** The factory form that gives a serial number to a device that has none ("FFFFFFFF"). It
    builds the serial from the model, the date and the day's next free index, records it in the
    day's log, sends it once the disk has the log, and confirms it in the log once the device
    has come back on a new connection under it. Its texts are in French.

    The serial goes only to the device Send was pressed for: the same link, the same model.
    Should that device be gone or another one chosen by the time the disk has the log, or the
    disk refuse the log or not answer within LogWriteLimitMs, nothing is sent, the form says
    so, and the log is put back as it was: it never holds a serial as sent that was not.

    The logs are read once, as the form opens (SerialLogIndex), and kept as the form writes
    them: typing reads no file. Timer 0 shows Send while a blank device is open; timer 1 runs
    from Send until the last log write is answered and the device has come back, and the main
    component keeps the form meanwhile. The log writes run on the central model's flusher: the
    message thread never waits for the disk. */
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

    /** Records the editor's serial in the log of the chosen day, written by the flusher; the
        form moves on once the disk has answered. False (and the user told) when the log
        cannot be read. */
    bool writeSerialLog (SerialLog::Status status);

    /** Reads the log of the chosen day for the next free index, selects it and rebuilds the
        serial. */
    void findNextIndex();

    // What the form shows, for its tests
    juce::String getSerialText() const { return mTxtSerial.getText(); }
    juce::String getInfoText() const { return mLblInfo.getText(); }
    int getNextIndex() const { return mNextIndex; }
    bool isSendShown() const { return mButtonSend.isVisible(); }
    bool isSendEnabled() const { return mButtonSend.isEnabled(); }
    bool isWaitingForRestart() const { return mFollowingRestart && ! isLogWritePending(); }
    /** A log write was queued and the disk's answer is awaited. */
    bool isLogWritePending() const { return mLogWrite.has_value(); }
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
    /** A log write the disk has not answered within this is given up: a disk that slow is not
        one to count on, and the form must not wait for ever. */
    static constexpr int LogWriteLimitMs = 10000;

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

    /** A log write under way: what it writes, and what the log holds should it not be done. */
    struct LogWrite
    {
        enum class Kind
        {
            Sent, // the entry written before the serial is sent
            Confirmed, // the device came back under the serial
            PutBack // the log as it was before a serial that was not sent
        };

        Kind mKind = Kind::Sent;
        int mTicket = 0;
        juce::int64 mStartedMs = 0;
        SerialLog mWritten;
        // Sent: the log as it was, which puts it back; PutBack: the log with the entry, which
        // stays when it cannot be put back
        std::optional<SerialLog> mOtherwise;
    };

    /** Queues the log on the flusher; its answer comes to logWritten under the ticket. */
    void queueLogWrite (LogWrite::Kind kind, SerialLog written, std::optional<SerialLog> otherwise);
    void logWritten (int ticket, AtomicFile::Outcome outcome);
    /** A log write the disk did not answer within LogWriteLimitMs. */
    void logWriteTimedOut();
    /** The step after the Sent entry is on the disk: the serial goes out only to the device it
        was made for. */
    void sendSerial (const LogWrite& done);
    /** Nothing was sent: the form says why, and the entry written for it is put back when it
        may be in place. */
    void notSent (const juce::String& info, const LogWrite& sent, bool putBack);
    /** The log is as it was before Send again (or could not be put back): Send may go again. */
    void putBackDone();
    /** Keeps to tell that the log was not updated, and why. */
    void noteLogNotWritten (const juce::String& reason, const juce::File& file);
    void followRestart();
    void confirm();
    /** Timer 1 stops, unless a log write or the device's restart is still followed. */
    void stopFollowing();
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

    SerialLogIndex mLogs;
    std::optional<LogWrite> mLogWrite;
    int mLastTicket = 0;

    juce::String mSentSerial; // put on record as sent: it may go again
    LinkIdentity mSendLink; // the link Send was pressed on
    DeviceModel mSendModel = DeviceModel::None; // and the model the serial was made for
    WriterReceipt mSerialReceipt; // the serial queued for the device
    std::optional<LogWrite> mSentEntry; // its log entry, put back when the serial never went out
    bool mFollowingRestart = false; // the serial went out: the device's restart is followed
    juce::int64 mSentAtMs = 0;
    bool mSerialSelected = false; // the new serial is the selection: the reader waits for it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateSerialComponent)
};
