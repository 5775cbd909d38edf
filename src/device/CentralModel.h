#pragma once

#include "ConnectionSupervisor.h"
#include "DeviceRecords.h"
#include "FolderChoice.h"
#include "data/DeviceModel.h"
#include "data/FileFlusher.h"
#include "data/Fix_2048_FFT.h"
#include "data/PresetFill.h"
#include "data/SpectrumWorkBlock.h"
#include <array>
#include <atomic>
#include <functional>
#include <juce_events/juce_events.h>
#include <memory>
#include <mutex>
#include <vector>

class DeviceWriter;

/** The impulse lists refreshList brings up to date: the device's cabinet list and user banks
    (the HR-310 and KS-640 have only the first), and the two local folders. */
enum class ImpulseList : int
{
    Cabinets = 0,
    UserBank1 = 1,
    UserBank2 = 2,
    UserBank3 = 3,
    UserBank4 = 4,
    UserImpulseFolder = 5,
    FactoryImpulseFolder = 6
};

/** How the central model is set up: the base folder of the configuration and folders, and
    whether the supervisor timers run (tests drive the callbacks themselves). */
struct CentralModelOptions
{
    juce::File mBaseFolder; // empty: the user's application data folder
    bool mStartTimers = true;
};

/** The one object that holds what the program knows about the connected device and its
    surroundings. It is shared by the message thread and the device threads: flags, counters
    and times are atomics, strings and lists are guarded and handed out as copies. */
class CentralModel : public juce::MultiTimer
{
public:
    /** The object, created on the first call; null once gQuitRequested is set. */
    static CentralModel* getInstance();

    /** The model whose transforms the parameter stores apply: the selected device's model, or
        None when no central model exists. Never creates the object. */
    static DeviceModel getCurrentDeviceModel();

    /** Set before the first getInstance. */
    static void setOptions (const CentralModelOptions& options);

    /** The dialog chooseFolder asks; without one (a model with no user interface, or after
        nullptr) the folders stay as they are. */
    static void setFolderChooser (FolderChooser chooser);

    /** Destroys the object at the end of the shut-down, which saves Telvo.cfg and waits a
        bounded time for the disk; returns what the object still had to tell about Telvo.cfg
        (a failed save or flush, or one the disk had not confirmed in time), or empty. */
    static juce::String destroyInstance();

    /** Tests only: forgets the object and clears the quit flag. */
    static void resetForTests();

    ~CentralModel() override;

    /** The supervisor's timers. */
    void timerCallback (int timerId) override;
    const ConnectionSupervisor& getSupervisor() const { return mSupervisor; }

    /** Writes the files kept for the user off the message thread (Telvo.cfg, preset files,
        the files of a librarian run, serial logs); what it has been given is written before
        the object goes, for at most the shut-down's bound. */
    FileFlusher& getFileFlusher() { return *mFileFlusher; }

    void resetDeviceState();
    /** Forgets the connected device, then takes this one as the selected device. */
    void resetAndSelect (const DeviceEntry& device);
    /** Counts the changes of the selected device (another serial, or none): a page built for
        one count sends nothing once it has moved on. The same device selected again keeps it. */
    juce::uint32 getSelectionCount() const { return mSelectionCount.load(); }
    void refreshList (ImpulseList list);
    void markLocalListsDirty() { mLocalListsDirty = 1; }

    // Configuration file and folders
    void loadConfig();
    /** Has the flusher write Telvo.cfg; false when the file is kept as it is (unreadable and
        not set aside). A write that fails or that the disk does not confirm is told
        (takeConfigNotice). Until the write is done, the settings are read from what it writes. */
    bool saveConfig();
    /** Lets the user pick the folder through the injected chooser, then saves. */
    void chooseFolder (FolderChoice which);
    void setConfigFlag (const juce::String& key);
    int getConfigFlag (const juce::String& key) const;
    juce::File getConfigFile() const;
    juce::File getBaseFolder() const { return mBaseFolder; }
    /** What the user must be told about Telvo.cfg (an unreadable file set aside, a failed
        write), each told once; empty when there is nothing new. Any thread. */
    juce::String takeConfigNotice();

    // Selected device identity (guarded strings)
    juce::String getSerial() const;
    void setSerial (const juce::String& serial);
    juce::String getDeviceName() const;
    void setDeviceName (const juce::String& name);

    // Device table, published whole by the enumeration
    std::vector<DeviceEntry> getDevices() const;
    void setDevices (std::vector<DeviceEntry> devices);

    // Preset names by slot (0..100)
    juce::String getPresetName (int slot) const;
    void setPresetName (int slot, const juce::String& name);
    std::array<juce::String, PresetNameCount> getPresetNames() const;

    // Device memory lists: the reader fills the receive copies, pages read the display copies
    std::array<ImpulseRecord, CabinetSlotCount> getImpulseSlots() const;
    std::array<UserImpulseRecord, UserBankSize> getUserBank (int bank) const; // bank 1..4
    void setReceivedImpulseSlot (int slot, const ImpulseRecord& record);
    void setReceivedUserRecord (int bank, int slot, const UserImpulseRecord& record); // bank 1..4
    /** The receive copies as the reader has filled them so far (an empty record outside). */
    ImpulseRecord getReceivedImpulseSlot (int slot) const;
    UserImpulseRecord getReceivedUserRecord (int bank, int slot) const; // bank 1..4

    // Local lists
    std::vector<ImpulseRecord> getLocalImpulses() const;
    juce::StringArray getUserImpulseFiles() const;

    // Hand-over fields between pages
    juce::File getPreviewFileToSend() const;
    void setPreviewFileToSend (const juce::File& file);
    juce::String getCabinetSelection (int index) const;
    void setCabinetSelection (int index, const juce::String& item);

    // Preset transfer between a block, the parameter stores and the device (message thread)
    /** Fills the block from the edit buffer or from the preset read back from the device. */
    void fillPresetFromCurrentParameters (PresetBlock& block) const;
    void fillPresetFromReceivedParameters (PresetBlock& block) const;
    /** Queues the preset name, then the block's images, for a device slot (100: edit buffer). */
    void sendPresetToHR310 (const PresetBlock& block, const juce::String& presetName, int slot, DeviceWriter& writer) const;
    /** Queues the routing, the preset name, then both channel images. */
    void sendPresetToKS640 (const PresetBlock& block, const juce::String& presetName, int slot, DeviceWriter& writer) const;
    /** Queues the command that names a Pello/Orlo preset's impulse, ahead of its block. */
    void sendPelloImpulseName (const PresetBlock& block, DeviceWriter& writer) const;
    /** Resets a block for the selected device: its product, layout and firmware version. */
    void resetPresetBlock (PresetBlock& block) const;
    /** Fills mPresetBlock and has the flusher write it as a preset file; written is told on
        the message thread how it went (never, should the program end first). */
    void saveCurrentPresetFile (const juce::File& file, FileFlusher::Written written);
    /** Copies of the display lists that name a preset's impulses. */
    DeviceMemoryLists getDeviceMemoryLists() const;

    // Impulse files and device impulse images (message thread). The images are written beside
    // the source, named like it with ".spk48"; the operations return 0, or 1 on failure (a
    // source that cannot be read or is incomplete, an image that cannot be written or is not
    // the program's own), and then write nothing. An image is a step of a transfer, read back
    // and deleted by its sender, never kept for the user: it is not flushed to the disk.
    int convertCabinetFileTo48k (const juce::File& source);
    int writeCabinet48Checksums (const juce::File& source);
    int extractSingleImpulse48k (const juce::File& source, int microphone, int side);
    int writeSingleImpulse48Checksums (const juce::File& source);
    /** Sends one microphone position of a cabinet file to a Pello or Orlo, unless the writer
        stays busy with a transfer for about half a second. */
    void sendCabinetImpulse (const juce::File& source, int microphone, int side);

    // Recordings and user impulse files (message thread). The senders hand a transfer to the
    // writer and say whether it took it; a file that is missing, refused or silent sends
    // nothing. Recordings are ".wav", ".aiff" or ".aif", in exactly these letters.
    /** 896 samples of a recording at rate, cut at its onset and normalised to its peak, into
        buffer (which is left alone on failure). */
    bool readAudioFileImpulse (const juce::File& file, float* buffer, int rate);
    /** A recording as a Pello or Orlo user impulse. */
    bool sendAudioFileAsImpulse (const juce::File& file, int bank, int slot);
    /** A recording as an HR-310 or KS-640 impulse image. */
    bool sendAudioFileAsImage96k (const juce::File& file, int bank, int slot);
    /** Fills mConversionBuffer with a ".usp" file's impulse at 48 kHz; 0, or 1 when the file
        cannot be read, is shorter than its form or has a phase divisor of 0. */
    int readUserImpulseFile (const juce::File& file);
    /** A ".usp" file as a Pello or Orlo user impulse. */
    bool sendUserImpulseFile (const juce::File& file, int bank, int slot);

    /** Firmware version as major * 100 + minor, or -1 when not reported yet. */
    int getFirmwareVersion() const;

    // Connection state
    std::atomic<juce::int64> mLastOkTime { 0 };
    std::atomic<bool> mFirmwareUpdateRequested { false };
    std::atomic<bool> mReconnectRequested { false };
    std::atomic<juce::int64> mLastReportTime { 0 };
    std::atomic<bool> mDataReceived { false };

    // Selected device
    std::atomic<int> mDeviceCount { 0 };
    std::atomic<DeviceMode> mDeviceMode { DeviceMode::Unknown };
    std::atomic<DeviceVersion> mDeviceVersion { DeviceVersion {} };
    std::atomic<DeviceModel> mDeviceModel { DeviceModel::None };
    std::atomic<juce::uint8> mManagerModeActive { 0 };

    std::atomic<int> mLocalImpulseCount { 0 };
    std::atomic<int> mUserImpulseFileCount { 0 };
    std::atomic<int> mLocalListsDirty { 0 };

    /** The block that the preset-file methods fill and save (message thread). */
    PresetBlock mPresetBlock;

    // Hand-over flags
    std::atomic<bool> mPresetTargetIsDevice { true };
    std::atomic<bool> mPresetSelectionChanged { true };
    std::atomic<bool> mInstallFactoryPresets { false };
    std::atomic<int> mSoloState { 0 };
    std::atomic<bool> mNamesChanged { false };
    std::atomic<bool> mParametersChanged { false };

    // Folders and configuration (message thread)
    juce::File mPresetFolder, mFactoryImpulseFolder, mUserImpulseFolder, mDownloadFolder,
        mFactoryPresetFolder, mConfigFolder;
    std::atomic<bool> mAdvancedMode { false };
    std::atomic<bool> mUpdateAlert { true };
    /** The server whose "/products.xml" is the product list (Telvo.cfg "UpdateServer");
        empty (the default): no update checks. */
    juce::String mUpdateServer;
    /** The site Help opens (Telvo.cfg "WebSite"); empty (the default): none. */
    juce::String mWebSite;

    // Update-check state
    std::atomic<bool> mAppCheckDone { false };
    std::atomic<bool> mImpulseCheckDone { false };
    std::atomic<bool> mFirmwareCheckDone { false };
    int mServerAppVersion[3] {};
    int mServerFirmwareVersion[2] {};

    // Conversion work areas
    static constexpr int mFftLength = Fix_2048_FFT::Length;
    static constexpr int SpectrumBlockCount = 3;
    std::vector<float> mConversionBuffer;
    std::array<SpectrumWorkBlock, SpectrumBlockCount> mSpectrumBlocks;
    Fix_2048_FFT mFft;
    std::array<std::vector<float>, SpectrumBlockCount> mFftBuffers;

    /** Builds an object that no getInstance returns: for tests of the model alone. */
    explicit CentralModel (const CentralModelOptions& options);

private:
    /** Stops the timers and saves Telvo.cfg, once: the end of the object's work. */
    void finish();
    /** Empties the stores, lists and identity of the selected device. */
    void forgetDevice();
    void countSelection (const juce::String& serial);

    void fillPresetFrom (const std::atomic<int>* store, PresetBlock& block) const;
    static FolderChooser getFolderChooser();
    void scanUserImpulseFolder();
    void scanFactoryImpulseFolder();

    /** Telvo.cfg's document; null when it is missing or unreadable, in which case the file is
        moved to "Telvo.cfg.unreadable" first. */
    std::unique_ptr<juce::XmlElement> readConfigOrSetAside();
    /** The document a save writes: the file's own with the settings put in; null when the file
        is kept as it is. */
    std::unique_ptr<juce::XmlElement> makeConfig();
    /** Queues the document on the flusher; it is what the settings are read from until the
        write is done. */
    void writeConfig (const juce::XmlElement& xml);
    /** Telvo.cfg as written last: the file, or the document a write under way puts there;
        null with the reason in error when the file cannot be read. */
    std::unique_ptr<juce::XmlElement> readWrittenConfig (juce::String& error) const;
    /** Any thread: a failed or unconfirmed write is told once. */
    void tellConfigNotWritten (const juce::String& folder, AtomicFile::Outcome outcome);
    void addConfigNotice (const juce::String& text);

    ConnectionSupervisor mSupervisor { *this };
    std::unique_ptr<FileFlusher> mFileFlusher = std::make_unique<FileFlusher>();
    juce::File mBaseFolder;
    bool mConfigFileKept = false; // unreadable and could not be moved: never overwritten
    std::atomic<bool> mConfigWriteFailureTold { false };
    std::atomic<int> mConfigWritesPending { 0 }; // saves the disk has not answered yet
    std::unique_ptr<juce::XmlElement> mQueuedConfig; // the last document saved (message thread)
    bool mFinished = false;

    mutable std::mutex mLock;
    juce::String mSerial, mDeviceName, mConfigNotice;
    juce::String mCountedSerial; // the serial mSelectionCount last counted
    std::atomic<juce::uint32> mSelectionCount { 0 };
    std::vector<DeviceEntry> mDevices;
    std::array<juce::String, PresetNameCount> mPresetNames;
    std::array<ImpulseRecord, CabinetSlotCount> mImpulseSlots {};
    std::array<ImpulseRecord, CabinetSlotCount> mReceivedImpulseSlots {};
    std::array<std::array<UserImpulseRecord, UserBankSize>, UserBankCount> mUserBanks {};
    std::array<std::array<UserImpulseRecord, UserBankSize>, UserBankCount> mReceivedUserBanks {};
    std::vector<ImpulseRecord> mLocalImpulses;
    juce::StringArray mUserImpulseFiles;
    juce::File mPreviewFileToSend;
    std::array<juce::String, 3> mCabinetSelections;

    JUCE_DECLARE_NON_COPYABLE (CentralModel)
};
