#include "UpdateSerialComponent.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/MessageService.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceReader.h"
#include "device/DeviceRecords.h"
#include "device/DeviceWriter.h"
#include <utility>

namespace
{
const juce::Colour FormColour { 0xffcdcdcd };
const juce::Colour InfoColour { 0xffa00000 }; // a red that reads on the grey form
const juce::Colour TextColour { 0xff202124 }; // dark on the light grey form
constexpr int FormWidth = 500;
constexpr int FormHeight = 300;
constexpr float LabelFontHeight = 15.0f;
constexpr int RadioGroup = 1;

juce::String french (const char* utf8)
{
    return juce::String::fromUTF8 (utf8);
}

// Where each child lies on the 500 x 300 form.
struct Layout
{
    static constexpr int CaptionX = 60, ValueX = 150, RowHeight = 24;
    const juce::Rectangle<int> automatic { CaptionX, 20, 104, RowHeight };
    const juce::Rectangle<int> manual { CaptionX + 112, 20, 72, RowHeight };
    const juce::Rectangle<int> write { CaptionX + 192, 20, 104, RowHeight }; // hidden
    const juce::Rectangle<int> productCaption { CaptionX, 64, 75, RowHeight };
    const juce::Rectangle<int> device { ValueX, 64, 150, RowHeight };
    const juce::Rectangle<int> dateCaption { CaptionX, 100, 75, RowHeight };
    const juce::Rectangle<int> day { ValueX, 100, 64, RowHeight };
    const juce::Rectangle<int> month { ValueX + 70, 100, 94, RowHeight };
    const juce::Rectangle<int> year { ValueX + 170, 100, 86, RowHeight };
    const juce::Rectangle<int> indexCaption { CaptionX, 136, 75, RowHeight };
    const juce::Rectangle<int> index { ValueX, 136, 64, RowHeight };
    const juce::Rectangle<int> serialCaption { CaptionX, 184, 88, RowHeight };
    const juce::Rectangle<int> serial { ValueX, 184, 150, RowHeight };
    const juce::Rectangle<int> info { (FormWidth - 250) / 2, 220, 250, RowHeight };
    const juce::Rectangle<int> send { ValueX, 256, 150, RowHeight };
};

const Layout layout;

const char* const MonthNames[] = { "janvier", "fevrier", "mars", "avril", "mai", "juin", "juillet", "aout", "septembre", "octobre", "novembre", "decembre" };
const char* const DeviceNames[] = { "Corvane HR-310", "Corvane KS-640", "Corvane Pello", "Corvane Orlo" };

int yearId (int year)
{
    return year - (FirstSerialYear - 1);
}

void setUpLabel (juce::Label& label, const juce::String& name, const juce::String& text)
{
    label.setName (name);
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (LabelFontHeight, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, TextColour);
}

void setUpCombo (juce::ComboBox& box, const juce::String& nothingSelected)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected (nothingSelected);
    box.setTextWhenNoChoicesAvailable ("(no choices)");
}
} // namespace

UpdateSerialComponent::UpdateSerialComponent (const PageContext& context)
    : mContext (context),
      mLogs (SerialLogIndex::read (SerialLog::getFolder (context.getModel().getBaseFolder())))
{
    mButtonSend.setName ("Send Button");
    mButtonSend.setButtonText (french (u8"Ecrire le numéro"));
    mButtonSend.addListener (this);
    addAndMakeVisible (mButtonSend);

    mTxtSerial.setName ("new text editor");
    mTxtSerial.setMultiLine (false);
    mTxtSerial.setInputRestrictions (SerialTextLength, "0123456789ABCDEF");
    mTxtSerial.setCaretVisible (true);
    mTxtSerial.setPopupMenuEnabled (true);
    mTxtSerial.setLookAndFeel (CorvaneLookAndFeel::getInstance());
    mTxtSerial.addListener (this);
    addAndMakeVisible (mTxtSerial);

    struct Radio
    {
        juce::ToggleButton* mButton;
        const char* mName;
        const char* mText;
    };
    for (const auto& [radio, name, text] : { Radio { &mRdBAuto, "mRdBAuto", "Automatique" },
                                             Radio { &mRdBWrite, "mRdBWrite", "Ecriture" },
                                             Radio { &mRdBManuel, "mRdBManuel", "Manuel" } })
    {
        radio->setName (name);
        radio->setButtonText (text);
        radio->setRadioGroupId (RadioGroup);
        radio->setColour (juce::ToggleButton::textColourId, TextColour);
        radio->setColour (juce::ToggleButton::tickColourId, TextColour);
        radio->setColour (juce::ToggleButton::tickDisabledColourId, TextColour.withAlpha (0.5f));
        radio->addListener (this);
        addChildComponent (*radio);
    }
    mRdBAuto.setVisible (true);
    mRdBManuel.setVisible (true);

    setUpLabel (mLblProduct, "mLblProduct", "Produit:");
    setUpLabel (mLblDay, "mLblDay", "Date:");
    setUpLabel (mLblSerial, "mLblSerial", french (u8"N° de série:"));
    setUpLabel (mLblProductValue, "mLblProductValue", "Device Type");
    setUpLabel (mLblDayValue, "mLblDayValue", "Date");
    setUpLabel (mLblIndex, "mLblIndex", "Index:");
    setUpLabel (mLblIndexValue, "mLblIndexValue", "Index");
    setUpLabel (mLblInfo, "mLblInfo", "\n");
    mLblInfo.setJustificationType (juce::Justification::centred);
    mLblInfo.setColour (juce::Label::textColourId, InfoColour);

    for (auto* label : { &mLblProduct, &mLblDay, &mLblSerial, &mLblIndex, &mLblInfo })
        addAndMakeVisible (label);
    for (auto* label : { &mLblProductValue, &mLblDayValue, &mLblIndexValue })
        addChildComponent (label);

    setUpCombo (mCBDevice, "Device ?");
    for (int model = 1; model <= 4; ++model)
        mCBDevice.addItem (DeviceNames[model - 1], model);
    setUpCombo (mCBMonth, "Mois ?");
    for (int month = 1; month <= 12; ++month)
        mCBMonth.addItem (MonthNames[month - 1], month);
    setUpCombo (mCBYear, french (u8"Année ?"));
    for (int year = FirstSerialYear; year <= Clock::now().getYear() + 1; ++year)
        mCBYear.addItem (juce::String (year), yearId (year));
    setUpCombo (mCBDay, "Jour ?");
    for (int day = 1; day <= 31; ++day)
        mCBDay.addItem (juce::String (day), day);
    setUpCombo (mCBIndex, "Index ?");
    for (int index = 1; index <= MaxDailyIndex; ++index)
        mCBIndex.addItem (juce::String (index), index);

    for (auto* box : { &mCBDevice, &mCBMonth, &mCBYear, &mCBDay, &mCBIndex })
    {
        box->addListener (this);
        addAndMakeVisible (box);
    }

    mRdBAuto.setToggleState (true, juce::dontSendNotification);
    setCombosEnabled (false);
    mButtonSend.setEnabled (false);

    selectConnectedModelAndToday();
    findNextIndex();

    setSize (FormWidth, FormHeight);
    startTimer (ShowSendTimer, TickMs);
}

UpdateSerialComponent::~UpdateSerialComponent()
{
    // An entry written for a serial that has not gone out yet never will: taken back.
    if (mLogWrite.has_value() && mLogWrite->mKind == LogWrite::Kind::Sent)
        mContext.getModel().getFileFlusher().write (*mLogWrite->mOtherwise->toFileWrite(), nullptr);

    stopTimer (ShowSendTimer);
    stopTimer (ConfirmationTimer);
    mTxtSerial.setLookAndFeel (nullptr);
}

void UpdateSerialComponent::paint (juce::Graphics& g)
{
    g.fillAll (FormColour);
}

void UpdateSerialComponent::resized()
{
    mRdBAuto.setBounds (layout.automatic);
    mRdBManuel.setBounds (layout.manual);
    mRdBWrite.setBounds (layout.write);
    mLblProduct.setBounds (layout.productCaption);
    mLblProductValue.setBounds (layout.device);
    mCBDevice.setBounds (layout.device);
    mLblDay.setBounds (layout.dateCaption);
    mLblDayValue.setBounds (layout.day);
    mCBDay.setBounds (layout.day);
    mCBMonth.setBounds (layout.month);
    mCBYear.setBounds (layout.year);
    mLblIndex.setBounds (layout.indexCaption);
    mLblIndexValue.setBounds (layout.index);
    mCBIndex.setBounds (layout.index);
    mLblSerial.setBounds (layout.serialCaption);
    mTxtSerial.setBounds (layout.serial);
    mLblInfo.setBounds (layout.info);
    mButtonSend.setBounds (layout.send);
}

//==============================================================================
void UpdateSerialComponent::setCombosEnabled (bool enabled)
{
    for (auto* box : { &mCBDevice, &mCBMonth, &mCBYear, &mCBDay, &mCBIndex })
        box->setEnabled (enabled);
    mTxtSerial.setEnabled (enabled);
}

void UpdateSerialComponent::selectConnectedModelAndToday()
{
    const auto today = Clock::now();
    setComboSelectedId (mCBDevice, (int) mContext.getModel().mDeviceModel.load(), true);
    setComboSelectedId (mCBDay, today.getDayOfMonth(), true);
    setComboSelectedId (mCBMonth, today.getMonth() + 1, true);
    setComboSelectedId (mCBYear, yearId (today.getYear()), true);
}

bool UpdateSerialComponent::isDateChosen() const
{
    return mCBDay.getSelectedId() > 0 && mCBMonth.getSelectedId() > 0 && mCBYear.getSelectedId() > 0;
}

juce::File UpdateSerialComponent::getChosenLogFile() const
{
    auto& central = mContext.getModel();
    return SerialLog::getFile (SerialLog::getFolder (central.getBaseFolder()), central.mDeviceModel.load(), mCBDay.getSelectedId(), mCBMonth.getSelectedId(), mCBYear.getSelectedId() + FirstSerialYear - 1);
}

void UpdateSerialComponent::readNextIndex()
{
    if (! isDateChosen())
        return;

    const auto file = getChosenLogFile();
    const auto error = mLogs.getError (file);
    mNextIndex = mLogs.getNextIndex (file);
    mLogError = error.isEmpty() ? juce::String() : file.getFullPathName() + "\n" + error;

    // Told once per file, from timer 0: a box must not open inside a combo's handler.
    if (error.isNotEmpty() && ! mToldLogFiles.contains (file.getFullPathName()))
    {
        mToldLogFiles.add (file.getFullPathName());
        mFailureToTell = french (u8"Le journal des numéros de ce jour ne peut pas être lu ; aucun numéro ne sera "
                                 u8"écrit pour ce jour tant qu'il n'est pas réparé ou déplacé :\n")
                         + mLogError;
    }
}

void UpdateSerialComponent::findNextIndex()
{
    readNextIndex();
    setComboSelectedId (mCBIndex, mNextIndex, true);
    rebuildSerial();
}

void UpdateSerialComponent::rebuildSerial()
{
    SerialFields fields;
    fields.mModel = mCBDevice.getSelectedId();
    fields.mDay = mCBDay.getSelectedId();
    fields.mMonth = mCBMonth.getSelectedId();
    fields.mYear = mCBYear.getSelectedId() + FirstSerialYear - 1;
    fields.mIndex = mCBIndex.getSelectedId();
    showSerial (formatSerial (fields));
}

void UpdateSerialComponent::showSerial (const juce::String& serial)
{
    // Set without a change message: only what the user types is read back into the combos.
    mTxtSerial.setText (serial, false);
    validate();
}

void UpdateSerialComponent::readBackTypedSerial()
{
    const auto fields = parseSerial (mTxtSerial.getText());
    const bool dayBefore = isDateChosen();
    const auto logBefore = getChosenLogFile();

    setComboSelectedId (mCBDevice, fields ? fields->mModel : 0, true);
    setComboSelectedId (mCBDay, fields ? fields->mDay : 0, true);
    setComboSelectedId (mCBMonth, fields ? fields->mMonth : 0, true);
    setComboSelectedId (mCBYear, fields ? yearId (fields->mYear) : 0, true);
    setComboSelectedId (mCBIndex, fields ? fields->mIndex : 0, true);

    // A typed day of its own is checked against its own log, so no serial is sent twice.
    if (isDateChosen() && (! dayBefore || getChosenLogFile() != logBefore))
        readNextIndex();
}

void UpdateSerialComponent::validate()
{
    if (isTimerRunning (ConfirmationTimer))
    {
        mButtonSend.setEnabled (false);
        return;
    }

    const auto text = mTxtSerial.getText();
    const int index = mCBIndex.getSelectedId();
    const bool blank = mContext.getModel().getSerial() == BlankSerial;
    const bool complete = text.length() == SerialTextLength && isDateChosen();
    const bool free = complete && index >= mNextIndex && blank && mLogError.isEmpty();
    // A log edited by hand or merged from another machine may hold the serial on another day or
    // model. Only the serial this form sent to a device that came back blank may go again.
    const bool issued = free && text != mSentSerial && mLogs.holds (text);
    const bool valid = free && ! issued;

    juce::String info;
    if (mLogError.isNotEmpty())
        info = french (u8"Journal illisible : envoi bloqué");
    else if (text.length() > SerialTextLength)
        info = mRdBManuel.getToggleState() ? french (u8"Année après 2023 impossible")
                                           : french (u8"Année après 2023 : date en Manuel");
    else if (valid)
        info = index > mNextIndex ? "Index non conforme" : "";
    else if (index < mNextIndex || issued)
        info = french (u8"Numero déja existant");
    else if (text.length() == SerialTextLength && ! isDateChosen())
        info = "Date non conforme";

    mLblInfo.setText (info, juce::dontSendNotification);
    mButtonSend.setEnabled (valid && mCBDevice.getSelectedId() == (int) mContext.getModel().mDeviceModel.load());
}

//==============================================================================
void UpdateSerialComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &mCBDay || box == &mCBMonth || box == &mCBYear)
    {
        readNextIndex();
        setComboSelectedId (mCBIndex, mNextIndex, true);
    }

    rebuildSerial();
}

void UpdateSerialComponent::textEditorTextChanged (juce::TextEditor&)
{
    if (mRdBManuel.getToggleState())
        readBackTypedSerial();

    validate();
}

void UpdateSerialComponent::buttonClicked (juce::Button* button)
{
    // A radio turned off by its group is told too: only the one turned on acts.
    if ((button == &mRdBAuto || button == &mRdBManuel) && ! button->getToggleState())
        return;

    if (button == &mRdBAuto)
    {
        setCombosEnabled (false);
        selectConnectedModelAndToday();
        findNextIndex();
    }
    else if (button == &mRdBManuel)
    {
        setCombosEnabled (true);
        findNextIndex();
    }
    else if (button == &mButtonSend)
    {
        const auto serial = mTxtSerial.getText();
        if (serial.length() != SerialTextLength || ! mButtonSend.isEnabled() || isTimerRunning (ConfirmationTimer))
            return;

        // A link that has reported is told apart from any later one by that report's time.
        const auto link = LinkIdentity::current (mContext);
        if (! link.isOpen() || link.mFirstReport == 0 || mContext.getModel().getSerial() != BlankSerial)
        {
            mLblInfo.setText (french (u8"Appareil déconnecté"), juce::dontSendNotification);
            return;
        }

        // Nothing is sent that is not on record on the disk: the serial goes out once the
        // disk has the log, and only to the device it is pressed for now. Timer 1 runs from
        // here, so the form stays meanwhile.
        if (! writeSerialLog (SerialLog::Status::Sent))
            return;

        mSentSerial = serial;
        mSendLink = link;
        mSendModel = mContext.getModel().mDeviceModel.load();
        mLblInfo.setText (french (u8"Attente de redémarrage..."), juce::dontSendNotification);
        mButtonSend.setEnabled (false);
        startTimer (ConfirmationTimer, TickMs);
    }
}

bool UpdateSerialComponent::writeSerialLog (SerialLog::Status status)
{
    auto log = SerialLog::read (getChosenLogFile());
    const auto before = log;
    if (! log.record (mTxtSerial.getText(), status, mCBIndex.getSelectedId()))
    {
        mLblInfo.setText (status == SerialLog::Status::Sent ? french (u8"Journal non écrit : numéro non envoyé")
                                                            : french (u8"Numéro écrit, journal non mis à jour"),
                          juce::dontSendNotification);
        noteLogNotWritten (log.getError(), log.getFile());
        return false;
    }

    if (status == SerialLog::Status::Sent)
        queueLogWrite (LogWrite::Kind::Sent, std::move (log), before);
    else
        queueLogWrite (LogWrite::Kind::Confirmed, std::move (log), std::nullopt);
    return true;
}

void UpdateSerialComponent::queueLogWrite (LogWrite::Kind kind, SerialLog written, std::optional<SerialLog> otherwise)
{
    const int ticket = ++mLastTicket;
    const auto file = *written.toFileWrite();
    mLogs.update (written);
    mLogWrite = LogWrite { kind, ticket, Clock::nowMs(), std::move (written), std::move (otherwise) };

    mContext.getModel().getFileFlusher().write (file, [form = juce::Component::SafePointer<UpdateSerialComponent> (this), ticket] (AtomicFile::Outcome outcome)
                                                {
                                                    if (form != nullptr)
                                                        form->logWritten (ticket, outcome); });
}

void UpdateSerialComponent::logWritten (int ticket, AtomicFile::Outcome outcome)
{
    // A write given up on has been answered already (and put back if need be).
    if (! mLogWrite.has_value() || mLogWrite->mTicket != ticket)
        return;

    auto done = std::move (*mLogWrite);
    mLogWrite.reset();
    if (outcome == AtomicFile::Outcome::Written)
    {
        if (done.mKind == LogWrite::Kind::Sent)
            sendSerial (done);
        else if (done.mKind == LogWrite::Kind::PutBack)
            putBackDone();
        else
            stopFollowing();
        return;
    }

    const bool notWritten = outcome == AtomicFile::Outcome::NotWritten;
    const auto file = done.mWritten.getFile();
    if (done.mKind != LogWrite::Kind::PutBack)
        noteLogNotWritten (notWritten ? french (u8"il ne peut pas être écrit") : french (u8"le disque ne l'a pas confirmé"), file);

    switch (done.mKind)
    {
        case LogWrite::Kind::Sent:
            // Not written, the old log stands; in place but not confirmed, it is put back.
            if (notWritten)
                mLogs.update (*done.mOtherwise);
            notSent (notWritten ? french (u8"Journal non écrit : numéro non envoyé") : french (u8"Journal non confirmé : numéro non envoyé"),
                     done,
                     ! notWritten);
            break;

        case LogWrite::Kind::Confirmed:
            mLblInfo.setText (notWritten ? french (u8"Numéro écrit, journal non mis à jour") : french (u8"Numéro écrit, journal non confirmé"),
                              juce::dontSendNotification);
            stopFollowing();
            break;

        case LogWrite::Kind::PutBack:
            // Put back but not confirmed: the log in place is right, nothing more to tell.
            if (notWritten)
            {
                // The disk keeps the entry: the serial stays taken.
                mLogs.update (*done.mOtherwise);
                mFailureToTell = french (u8"Le journal indique le numéro ") + mSentSerial
                                 + french (u8" comme envoyé, mais il ne l'a pas été, et il n'a pas pu être remis en état :\n")
                                 + file.getFullPathName();
            }
            putBackDone();
            break;
    }

    tellPendingFailure();
}

void UpdateSerialComponent::logWriteTimedOut()
{
    auto done = std::move (*mLogWrite);
    mLogWrite.reset();
    noteLogNotWritten (french (u8"le disque n'a pas répondu à temps"), done.mWritten.getFile());

    switch (done.mKind)
    {
        case LogWrite::Kind::Sent:
            // Its late answer is no longer awaited; what it writes is put back after it.
            notSent (french (u8"Disque trop lent : numéro non envoyé"), done, true);
            break;

        case LogWrite::Kind::Confirmed:
            mLblInfo.setText (french (u8"Numéro écrit, journal non confirmé"), juce::dontSendNotification);
            stopFollowing();
            break;

        case LogWrite::Kind::PutBack:
            mFailureToTell = french (u8"Le journal indique peut-être le numéro ") + mSentSerial
                             + french (u8" comme envoyé, mais il ne l'a pas été : le disque n'a pas répondu à temps :\n")
                             + done.mWritten.getFile().getFullPathName();
            putBackDone();
            break;
    }

    tellPendingFailure();
}

void UpdateSerialComponent::sendSerial (const LogWrite& done)
{
    auto& central = mContext.getModel();
    const auto link = LinkIdentity::current (mContext);

    // The very link Send was pressed on: a link made anew (another device chosen, or this one
    // reopened) has its first report at another time, even at the same addresses.
    const bool sameDevice = link.isSameLink (mSendLink) && link.mFirstReport == mSendLink.mFirstReport
                            && central.mDeviceModel.load() == mSendModel && central.getSerial() == BlankSerial;
    if (! sameDevice)
    {
        const bool gone = ! link.isOpen() || central.getSerial().isEmpty();
        notSent (gone ? french (u8"Appareil déconnecté : numéro non envoyé") : french (u8"Appareil changé : numéro non envoyé"),
                 done,
                 true);
        return;
    }

    const auto queued = link.mWriter->getQueuePosition();
    link.mWriter->queueSerialNumber (mSentSerial);
    mSerialReceipt = link.mWriter->makeReceipt (queued);
    mSentEntry = done;
    mSentAtMs = Clock::nowMs();
    mSerialSelected = false;
    mFollowingRestart = true;
}

void UpdateSerialComponent::notSent (const juce::String& info, const LogWrite& sent, bool putBack)
{
    // Put back after the entry's own write, which the flusher finishes first; Send waits for it.
    if (putBack)
        queueLogWrite (LogWrite::Kind::PutBack, *sent.mOtherwise, sent.mWritten);

    mFollowingRestart = false;
    stopFollowing();
    validate();
    mLblInfo.setText (info, juce::dontSendNotification);
}

void UpdateSerialComponent::putBackDone()
{
    // Send may go again; the form still says why the serial was not sent.
    const auto info = mLblInfo.getText();
    stopFollowing();
    validate();
    mLblInfo.setText (info, juce::dontSendNotification);
}

void UpdateSerialComponent::stopFollowing()
{
    if (! mLogWrite.has_value() && ! mFollowingRestart)
        stopTimer (ConfirmationTimer);
}

void UpdateSerialComponent::noteLogNotWritten (const juce::String& reason, const juce::File& file)
{
    mFailureToTell = french (u8"Le journal des numéros n'a pas été mis à jour (") + reason + ") :\n"
                     + file.getFullPathName();
}

//==============================================================================
void UpdateSerialComponent::timerCallback (int timerId)
{
    if (timerId == ConfirmationTimer)
    {
        // The disk's answer about the log moves the form on, within its limit.
        if (mLogWrite.has_value())
        {
            if (Clock::nowMs() - mLogWrite->mStartedMs > LogWriteLimitMs)
                logWriteTimedOut();
        }
        else if (mFollowingRestart)
        {
            followRestart();
        }
        else
        {
            stopFollowing();
        }
        return;
    }

    mButtonSend.setVisible (isBlankDeviceOpen());
    tellPendingFailure();
}

bool UpdateSerialComponent::isBlankDeviceOpen() const
{
    // The writer opens the device after the reader and clears its queue as it does: a serial
    // sent before would be lost. The device's first report tells its link from a later one.
    auto* reader = mContext.getReader();
    auto* writer = mContext.getWriter();
    return mContext.getModel().getSerial() == BlankSerial && reader != nullptr && reader->mDeviceOpen
           && reader->mFirstReportTime != 0 && writer != nullptr && writer->mDeviceOpen;
}

void UpdateSerialComponent::followRestart()
{
    auto& central = mContext.getModel();
    const auto now = Clock::nowMs();

    if (! mSerialSelected)
    {
        // The device can take the serial only once it went out: a link that ended before its
        // writer sent it never did, and the log is put back.
        if (! mSerialReceipt.isSent())
        {
            if (! mSerialReceipt.mayHaveGoneOut() && mSentEntry.has_value())
                notSent (french (u8"Appareil déconnecté : numéro non envoyé"), *std::exchange (mSentEntry, std::nullopt), true);
            return;
        }

        // The device takes the serial and drops off; from now on only a device under the new
        // serial is opened.
        if (now - mSentAtMs >= RestartPauseMs)
        {
            central.setSerial (mSentSerial);
            mSerialSelected = true;
        }
        return;
    }

    const auto selected = central.getSerial();
    if (selected == BlankSerial)
    {
        // The device came back without the serial (unplugged before it took it): it may be
        // sent again, and its log entry stays "sent".
        mFollowingRestart = false;
        stopFollowing();
        validate();
        if (mButtonSend.isEnabled())
            mLblInfo.setText (french (u8"Numéro non écrit : renvoyer"), juce::dontSendNotification);
        return;
    }

    if (selected != mSentSerial)
    {
        // Another device was chosen meanwhile: nothing confirms the serial any more.
        mFollowingRestart = false;
        stopFollowing();
        return;
    }

    // Only the new connection's reader has opened a device under the new serial.
    auto* reader = mContext.getReader();
    if (reader == nullptr || ! reader->mDeviceOpen || reader->getSerial() != mSentSerial || ! central.mDataReceived)
        return;

    const auto firstReport = reader->mFirstReportTime.load();
    if (firstReport != 0 && now - firstReport > SettledConnectionMs)
        confirm();
}

void UpdateSerialComponent::confirm()
{
    // The device holds the serial now; timer 1 runs on until the log says so on the disk.
    mFollowingRestart = false;
    mLblInfo.setText (french (u8"Numéro écrit"), juce::dontSendNotification);
    if (! writeSerialLog (SerialLog::Status::Confirmed))
    {
        stopFollowing();
        tellPendingFailure();
    }
}

void UpdateSerialComponent::tellPendingFailure()
{
    const auto text = std::exchange (mFailureToTell, {});
    if (text.isEmpty())
        return;

    // The main component may delete the form while the box is open: nothing is touched after.
    mContext.getMessages().showMessage (french (u8"Numéro de série"), text);
}
