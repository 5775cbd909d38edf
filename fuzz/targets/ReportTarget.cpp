// Input reports as the reader reads them from an opened device and applies them to the central
// model, the parameter stores and the writer's handshake.
//
// An input is a model byte (its value modulo 4: Pello, Orlo, HR-310, KS-640), then the reports
// the device sends, 64 bytes each after the report id (the last one padded with zeros).
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/hid/HidBackend.h"

namespace
{
constexpr int ReportBytes = HidBufferSize - 1;
constexpr juce::int64 MsBetweenReports = 7;
const char* const Serial = "FUZZ0001";

/** The reports of the current input, read one after the other. */
struct ReportFeed
{
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;

    bool hasNext() const { return mPosition < mSize; }
};

class FeedHandle : public HidHandle
{
public:
    explicit FeedHandle (ReportFeed& feed) : mFeed (feed) {}

    HidReadResult read (juce::uint8* buffer, int) override
    {
        if (! mFeed.hasNext())
            return HidReadResult::Gone;

        const auto count = juce::jmin ((size_t) ReportBytes, mFeed.mSize - mFeed.mPosition);
        std::fill (buffer, buffer + HidBufferSize, (juce::uint8) 0);
        std::copy (mFeed.mData + mFeed.mPosition, mFeed.mData + mFeed.mPosition + count, buffer + 1);
        mFeed.mPosition += count;
        return HidReadResult::Report;
    }

    bool write (const juce::uint8*) override { return true; }
    void close() override {}

private:
    ReportFeed& mFeed;
};

/** One Corvane device, whose handle reads the current input. */
class FeedBackend : public HidBackend
{
public:
    std::vector<HidDeviceInfo> enumerate() override
    {
        HidDeviceInfo info;
        info.mPath = "fuzz";
        info.mVendorId = CorvaneVendorId;
        info.mProductId = CorvaneProductId;
        info.mSerial = Serial;
        return { info };
    }

    std::unique_ptr<HidHandle> open (const juce::String&) override { return std::make_unique<FeedHandle> (mFeed); }

    ReportFeed mFeed;
};

struct ReportEnvironment
{
    ReportEnvironment()
    {
        CentralModel::resetForTests();
        CentralModel::setOptions ({ FuzzEnvironment::freshFolder ("reports"), false });
        HidBackend::install (mBackend);
        Clock::setSourcesForTests ([this]
                                   { return mNow.load(); },
                                   {});
    }

    /** The central model; made again when another target has ended it. */
    CentralModel& centralModel()
    {
        if (auto* central = CentralModel::getInstance())
            return *central;

        CentralModel::resetForTests();
        return *CentralModel::getInstance();
    }

    std::shared_ptr<FeedBackend> mBackend = std::make_shared<FeedBackend>();
    std::atomic<juce::int64> mNow { 100000 };
};

bool readOne (DeviceReaderThread& reader, DeviceModel model)
{
    switch (model)
    {
        case DeviceModel::HR310:
            return reader.readHR310Report();
        case DeviceModel::KS640:
            return reader.readKS640Report();
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
        case DeviceModel::None:
            break;
    }

    return reader.readPelloReport();
}
} // namespace

void FuzzTargets::reports (const uint8_t* data, size_t size)
{
    static ReportEnvironment environment;

    if (size == 0)
        return;

    static const DeviceModel models[] = { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 };
    const auto model = models[data[0] % 4];

    // As the supervisor selects a device, and the reader opens it and starts its connection.
    auto& central = environment.centralModel();
    central.resetAndSelect ({ model, Serial, "Fuzz" });
    environment.mBackend->mFeed = { data + 1, size - 1, 0 };

    DeviceWriterThread writer; // never started: what the reader hands it stays in its mailbox
    DeviceReaderThread reader;
    reader.useWriter (&writer);
    FuzzEnvironment::check (reader.openDevice(), "the reader opens the selected device");
    reader.mEnabled = true;
    if (isHRFamily (model))
        central.mDeviceMode = DeviceMode::Update;

    while (environment.mBackend->mFeed.hasNext())
    {
        environment.mNow += MsBetweenReports;
        if (! readOne (reader, model))
            break;
    }

    // What outside bytes could push out of range stays in it.
    FuzzEnvironment::check (reader.mProgress >= 0.0f && reader.mProgress <= 1.0f, "the progress stays within 0 to 1");
    FuzzEnvironment::check (reader.mExpectedEntries >= 0, "a list never expects a negative count");
    FuzzEnvironment::check (central.mSoloState >= 0 && central.mSoloState <= 2, "the solo state is 0, 1 or 2");
    for (const auto& name : central.getPresetNames())
        FuzzEnvironment::check (name.length() <= 15, "a preset name has at most 15 characters");
}
