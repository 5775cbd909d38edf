/*
 * Keeps the shared state of the selected device, its impulse and preset lists and the local
 * folders in one instance built on first request. Records from a device go into receive copies
 * through the setReceived functions, and refreshList() moves them to the shown copies. mLock
 * guards the strings, lists and records, and the getters return copies, so callers hold nothing
 * that depends on the lock. destroyInstance() stops the timers, saves the configuration and waits
 * briefly for pending file writes; calls to getInstance() made after that give null until
 * resetForTests() clears the flag.
 */
#include "CentralModel.h"
#include "Clock.h"
#include "ConnectionSupervisor.h"
#include "ParameterStores.h"
#include "QuitFlag.h"
#include "data/CabinetFile.h"
#include "data/FolderListing.h"
#include "data/ModelProfile.h"

namespace
{
// Guards creation and destruction of the instance as well as gOptions and gFolderChooser. The
// constructor runs under it and takes mLock, so code holding mLock must not take this one, and
// neither the constructor nor finish() may call a function that locks it again.
std::mutex gInstanceLock;
std::atomic<CentralModel*> gInstance { nullptr };
CentralModelOptions gOptions;
FolderChooser gFolderChooser;

constexpr int SupervisorTimerId = ConnectionSupervisor::SupervisorTimerId;
constexpr int EnumerationTimerId = ConnectionSupervisor::EnumerationTimerId;
// The longest the end of the program waits for the files it still has to write.
constexpr int FlushFinishMs = 500;
constexpr juce::int64 FirstEnumerationDelayMs = 5000;
constexpr int MaxFactoryImpulseNameLength = 10;
constexpr juce::uint8 NoRecordStatus = 0xFF;
constexpr juce::uint8 EmptyLayoutCode = 8;

ImpulseRecord emptyReceiveRecord()
{
    ImpulseRecord record {};
    record.mLayoutCode = EmptyLayoutCode;
    return record;
}
} // namespace

CentralModel* CentralModel::getInstance()
{
    // Tested before the pointer, so an existing instance is not handed out either once the program
    // is quitting.
    if (gQuitRequested)
        return nullptr;

    if (auto* instance = gInstance.load())
        return instance;

    // The pointer is read again under the lock because another thread may have built the instance
    // since the first test. The constructor reads gOptions here, so setOptions() has to come
    // before the first getInstance().
    std::lock_guard<std::mutex> lock (gInstanceLock);
    if (gInstance.load() == nullptr)
        gInstance = new CentralModel (gOptions);

    return gInstance.load();
}

DeviceModel CentralModel::getCurrentDeviceModel()
{
    if (auto* instance = gInstance.load())
        return instance->mDeviceModel.load();

    return DeviceModel::None;
}

void CentralModel::setOptions (const CentralModelOptions& options)
{
    std::lock_guard<std::mutex> lock (gInstanceLock);
    gOptions = options;
}

void CentralModel::setFolderChooser (FolderChooser chooser)
{
    std::lock_guard<std::mutex> lock (gInstanceLock);
    gFolderChooser = std::move (chooser);
}

FolderChooser CentralModel::getFolderChooser()
{
    std::lock_guard<std::mutex> lock (gInstanceLock);
    return gFolderChooser;
}

juce::String CentralModel::destroyInstance()
{
    std::lock_guard<std::mutex> lock (gInstanceLock);
    // The pointer is cleared first, so getCurrentDeviceModel() already reports None while finish()
    // runs. The destructor calls finish() again, which then returns at once.
    std::unique_ptr<CentralModel> instance (gInstance.exchange (nullptr));
    if (instance == nullptr)
        return {};

    instance->finish();
    // Taken after finish(), which may add a notice about an unconfirmed write.
    return instance->takeConfigNotice();
}

void CentralModel::resetForTests()
{
    destroyInstance();
    // finish() sets this flag, and getInstance() would return null for as long as it stayed set.
    gQuitRequested = false;
}

CentralModel::CentralModel (const CentralModelOptions& options)
{
    for (auto& block : mSpectrumBlocks)
        block.clear();
    for (auto& buffer : mFftBuffers)
        buffer.assign ((size_t) mFftLength, 0.0f);

    mBaseFolder = options.mBaseFolder != juce::File()
                      ? options.mBaseFolder
                      : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Ambrel Audio Engineering");

    mInstallFactoryPresets = false;
    mPreviewFileToSend = juce::File();
    // Starts 5,000 ms in the past: at a clock reading of 20,000 it holds 15,000, so time measured
    // from it begins at five seconds instead of zero.
    mLastOkTime = Clock::nowMs() - FirstEnumerationDelayMs;
    mAppCheckDone = false;
    mImpulseCheckDone = false;
    mFirmwareCheckDone = false;

    // Comes before loadConfig(), so the reset cannot wipe anything that the configuration sets.
    resetDeviceState();
    mAdvancedMode = false;
    loadConfig();

    // A folder that cannot be created stays missing, and its scans find nothing.
    for (auto* folder : { &mFactoryImpulseFolder, &mUserImpulseFolder, &mPresetFolder })
        if (! folder->isDirectory())
            folder->createDirectory();

    if (options.mStartTimers)
    {
        startTimer (SupervisorTimerId, ConnectionSupervisor::SupervisorIntervalMs);
        startTimer (EnumerationTimerId, ConnectionSupervisor::EnumerationIntervalMs);
    }
}

CentralModel::~CentralModel()
{
    finish();
}

void CentralModel::finish()
{
    // Both destroyInstance() and the destructor come here. A second run would use mFileFlusher,
    // which may have been moved away below.
    if (std::exchange (mFinished, true))
        return;

    stopTimer (SupervisorTimerId);
    stopTimer (EnumerationTimerId);
    stopTimer (ConnectionSupervisor::StepTimerId);

    saveConfig();

    // A disk that keeps a flush longer keeps the flusher too: it is never deleted running.
    if (! mFileFlusher->finish (FlushFinishMs))
    {
        FileFlusher::keepUntilExit (std::move (mFileFlusher));
        if (mConfigWritesPending > 0)
            addConfigNotice ("Telvo.cfg was being written in \"" + mConfigFolder.getFullPathName()
                             + "\", but the disk had not confirmed it when Telvo ended: the last settings may not be kept.");
    }

    gQuitRequested = true;
}

void CentralModel::timerCallback (int timerId)
{
    mSupervisor.timerCallback (timerId);
}

void CentralModel::resetDeviceState()
{
    forgetDevice();
    countSelection ({});
}

void CentralModel::countSelection (const juce::String& serial)
{
    std::lock_guard<std::mutex> lock (mLock);
    // Counts changes of serial, not calls: from an empty serial, selecting A, A and B adds 2.
    // Going from A to none and back to A adds 2 as well.
    if (serial != mCountedSerial)
    {
        mCountedSerial = serial;
        ++mSelectionCount;
    }
}

void CentralModel::forgetDevice()
{
    mFirmwareCheckDone = false;
    mSoloState = 0;
    mLocalListsDirty = 0;

    // -1 lies outside the device values 0 to 127, so a cleared entry cannot be taken for a real 0.
    for (int i = 0; i < ParameterStoreSize; ++i)
    {
        gParameters[i] = -1;
        gStatusValues[i] = -1;
    }

    {
        // One lock covers the whole group, so no getter sees it half cleared. Callers must not
        // hold mLock already, since a std::mutex is not recursive.
        std::lock_guard<std::mutex> lock (mLock);

        // The names are emptied; the count stays as the last scan left it.
        for (auto& name : mUserImpulseFiles)
            name = {};

        for (auto& name : mPresetNames)
            name = {};

        mImpulseSlots.fill (ImpulseRecord {});
        mReceivedImpulseSlots.fill (emptyReceiveRecord());

        // Each byte of a record becomes 0xFF, the status included. This needs trivially copyable
        // records; a member such as a string would be corrupted by it.
        for (auto& bank : mUserBanks)
            for (auto& record : bank)
                std::memset (&record, NoRecordStatus, sizeof (record));

        mSerial = {};
        mDeviceName = {};
        mConversionBuffer.clear();
        // clear() alone keeps the capacity; this asks for the memory to be given back.
        mConversionBuffer.shrink_to_fit();
    }

    mNamesChanged = false;
    mParametersChanged = false;
    mPresetTargetIsDevice = true;
    mPresetSelectionChanged = true;

    mDeviceModel = DeviceModel::None;
    mDeviceMode = DeviceMode::Unknown;
    mDeviceVersion = DeviceVersion {};

    mDataReceived = false;
    mManagerModeActive = 0;
}

void CentralModel::resetAndSelect (const DeviceEntry& device)
{
    // forgetDevice() leaves mCountedSerial alone, so selecting the same device again does not
    // raise the count; resetDeviceState() in its place would count two changes. The calls here
    // take mLock for themselves, so this function must be entered without it.
    forgetDevice();
    countSelection (device.mSerial);
    setSerial (device.mSerial);
    mDeviceModel = device.mModel;
    setDeviceName (device.mName);
}

void CentralModel::refreshList (ImpulseList list)
{
    // The profile decides how many slots are moved; those past the model's list size keep their
    // content.
    const auto& profile = getModelProfile (mDeviceModel.load());
    const int which = (int) list;

    if (list == ImpulseList::Cabinets)
    {
        std::lock_guard<std::mutex> lock (mLock);
        const int count = profile.mCabinetListSize;
        for (int i = 0; i < count; ++i)
        {
            // Both copies change under one lock. Emptying the receive slot means that a record the
            // device does not send before the next refresh shows up as empty instead of repeating
            // the old one.
            mImpulseSlots[(size_t) i] = mReceivedImpulseSlots[(size_t) i];
            mReceivedImpulseSlots[(size_t) i] = emptyReceiveRecord();
        }
    }
    else if (which >= (int) ImpulseList::UserBank1 && which <= (int) ImpulseList::UserBank4)
    {
        std::lock_guard<std::mutex> lock (mLock);
        const int count = profile.mUserListSize;
        // The list's number minus 1 is the index of the bank, matching the banks numbered from 1
        // in getUserBank() and setReceivedUserRecord().
        auto& received = mReceivedUserBanks[(size_t) which - 1];
        auto& shown = mUserBanks[(size_t) which - 1];
        for (int i = 0; i < count; ++i)
        {
            shown[(size_t) i] = received[(size_t) i];
            received[(size_t) i] = UserImpulseRecord {};
        }
    }
    else if (list == ImpulseList::UserImpulseFolder)
    {
        scanUserImpulseFolder();
    }
    else if (list == ImpulseList::FactoryImpulseFolder)
    {
        scanFactoryImpulseFolder();
    }
}

void CentralModel::scanUserImpulseFolder()
{
    // Only lower-case extensions are listed.
    auto files = listFolder (mUserImpulseFolder, { ".usp", ".wav", ".aif", ".aiff" }, ExtensionCase::Exact).mFiles;
    files.removeRange (MaxUserImpulseFiles, files.size());

    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());

    // Locked after the folder has been read, so that slow disk access does not hold up the
    // getters. Names and count are replaced together.
    std::lock_guard<std::mutex> lock (mLock);
    mUserImpulseFiles = names;
    mUserImpulseFileCount = names.size();
}

void CentralModel::scanFactoryImpulseFolder()
{
    std::vector<ImpulseRecord> records;

    for (const auto& file : listFolder (mFactoryImpulseFolder, { ".spk" }).mFiles)
    {
        // Counts accepted records, so files skipped for a long name or an unreadable header do not
        // use up places.
        if ((int) records.size() >= MaxLocalImpulses)
            break;

        const auto name = file.getFileNameWithoutExtension();
        if (name.length() > MaxFactoryImpulseNameLength)
            continue;

        // A file without a readable header cannot be previewed.
        const auto header = CabinetFile::readHeader (file);
        if (! header)
            continue;

        ImpulseRecord record {};
        record.mStatus = 1;
        record.setName (name);
        record.mFileHeader[0] = (*header)[0];
        record.mFileHeader[1] = (*header)[1];
        record.mLayoutCode = (*header)[CabinetFile::LayoutByte];
        record.mCabinetFlag = (*header)[CabinetFile::LayoutByte + 1];
        record.mInstrument = (*header)[CabinetFile::LayoutByte + 2];
        records.push_back (record);
    }

    std::lock_guard<std::mutex> lock (mLock);
    mLocalImpulses = std::move (records);
    // Taken from the member, since records has been moved from.
    mLocalImpulseCount = (int) mLocalImpulses.size();
}

juce::String CentralModel::getSerial() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mSerial;
}

void CentralModel::setSerial (const juce::String& serial)
{
    std::lock_guard<std::mutex> lock (mLock);
    mSerial = serial;
}

juce::String CentralModel::getDeviceName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mDeviceName;
}

void CentralModel::setDeviceName (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mDeviceName = name;
}

std::vector<DeviceEntry> CentralModel::getDevices() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mDevices;
}

void CentralModel::setDevices (std::vector<DeviceEntry> devices)
{
    // Devices past MaxDevices are dropped from the end, and mDeviceCount is the reduced number.
    if ((int) devices.size() > MaxDevices)
        devices.resize ((size_t) MaxDevices);

    std::lock_guard<std::mutex> lock (mLock);
    mDevices = std::move (devices);
    mDeviceCount = (int) mDevices.size();
}

juce::String CentralModel::getPresetName (int slot) const
{
    if (slot < 0 || slot >= PresetNameCount)
        return {};

    std::lock_guard<std::mutex> lock (mLock);
    return mPresetNames[(size_t) slot];
}

void CentralModel::setPresetName (int slot, const juce::String& name)
{
    if (slot < 0 || slot >= PresetNameCount)
        return;

    std::lock_guard<std::mutex> lock (mLock);
    mPresetNames[(size_t) slot] = name;
}

std::array<juce::String, PresetNameCount> CentralModel::getPresetNames() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mPresetNames;
}

std::array<ImpulseRecord, CabinetSlotCount> CentralModel::getImpulseSlots() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mImpulseSlots;
}

std::array<UserImpulseRecord, UserBankSize> CentralModel::getUserBank (int bank) const
{
    // Banks count from 1 and slots from 0. An unknown bank gives value-initialised records, not
    // the 0xFF pattern that forgetDevice() writes.
    if (bank < 1 || bank > UserBankCount)
        return {};

    std::lock_guard<std::mutex> lock (mLock);
    return mUserBanks[(size_t) bank - 1];
}

void CentralModel::setReceivedImpulseSlot (int slot, const ImpulseRecord& record)
{
    if (slot < 0 || slot >= CabinetSlotCount)
        return;

    std::lock_guard<std::mutex> lock (mLock);
    mReceivedImpulseSlots[(size_t) slot] = record;
}

void CentralModel::setReceivedUserRecord (int bank, int slot, const UserImpulseRecord& record)
{
    if (bank < 1 || bank > UserBankCount || slot < 0 || slot >= UserBankSize)
        return;

    std::lock_guard<std::mutex> lock (mLock);
    mReceivedUserBanks[(size_t) bank - 1][(size_t) slot] = record;
}

ImpulseRecord CentralModel::getReceivedImpulseSlot (int slot) const
{
    if (slot < 0 || slot >= CabinetSlotCount)
        return {};

    std::lock_guard<std::mutex> lock (mLock);
    return mReceivedImpulseSlots[(size_t) slot];
}

UserImpulseRecord CentralModel::getReceivedUserRecord (int bank, int slot) const
{
    if (bank < 1 || bank > UserBankCount || slot < 0 || slot >= UserBankSize)
        return {};

    std::lock_guard<std::mutex> lock (mLock);
    return mReceivedUserBanks[(size_t) bank - 1][(size_t) slot];
}

std::vector<ImpulseRecord> CentralModel::getLocalImpulses() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mLocalImpulses;
}

juce::StringArray CentralModel::getUserImpulseFiles() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mUserImpulseFiles;
}

juce::File CentralModel::getPreviewFileToSend() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mPreviewFileToSend;
}

void CentralModel::setPreviewFileToSend (const juce::File& file)
{
    std::lock_guard<std::mutex> lock (mLock);
    mPreviewFileToSend = file;
}

juce::String CentralModel::getCabinetSelection (int index) const
{
    if (index < 0 || index >= (int) mCabinetSelections.size())
        return {};

    std::lock_guard<std::mutex> lock (mLock);
    return mCabinetSelections[(size_t) index];
}

void CentralModel::setCabinetSelection (int index, const juce::String& item)
{
    if (index < 0 || index >= (int) mCabinetSelections.size())
        return;

    std::lock_guard<std::mutex> lock (mLock);
    mCabinetSelections[(size_t) index] = item;
}

int CentralModel::getFirmwareVersion() const
{
    // Loaded once, so major and minor come from the same report. Major 1 and minor 7 give 1 * 100
    // + 7 = 107, and the results keep the order of versions while minor stays below 100.
    const auto version = mDeviceVersion.load();
    const int major = version.getFirmwareMajor();
    const int minor = version.getFirmwareMinor();
    if (major == DeviceVersion::NotReported || minor == DeviceVersion::NotReported)
        return -1;

    return major * 100 + minor;
}
