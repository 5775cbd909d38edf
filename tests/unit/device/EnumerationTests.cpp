/*
 * Checks how a DeviceEnumerator pass turns the HID backend's list into the model's device table:
 * which entries are accepted, their order and names, and when the table changes. The fixture
 * installs a simulated backend, which some tests replace, and the results are read from the
 * model's table and its device count. Passes run on threads of their own, so a test waits for a
 * pass to end before it trusts the result. A gated backend holds a pass half-way, which lets
 * overlap and the table during a pass be examined without relying on timing.
 */
#include "device/DeviceEnumerator.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include "support/FreshPass.h"
#include "support/MessageLoopWaits.h"
#include <condition_variable>
#include <thread>

namespace
{
// A pass under way ends long before this on any machine.
constexpr int PassEndWaitMs = 30000;

// The defaults form a combination that the enumerator accepts once the product name matches, so a
// test spells out just the fields it is about.
HidDeviceInfo makeInfo (const juce::String& product,
                        const juce::String& serial,
                        const juce::String& name = {},
                        const juce::String& manufacturer = "Ambrel Audio Engineering",
                        int vendorId = 0x0483,
                        int productId = 0x5710)
{
    // Counts on across calls and tests, giving each info its own path: listed:1, listed:2 and so
    // on.
    static int nextPath = 1;
    HidDeviceInfo info;
    info.mPath = "listed:" + juce::String (nextPath++);
    info.mVendorId = vendorId;
    info.mProductId = productId;
    info.mManufacturer = manufacturer;
    info.mProduct = product;
    info.mSerial = serial;
    info.mName = name;
    return info;
}

class EnumerationTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        HidBackend::install (mBackend);
    }

    void TearDown() override
    {
        // Passes have to end while the backend and the model still stand; only then is the backend
        // taken out and the base fixture torn down.
        DeviceEnumerator::releaseAll (PassEndWaitMs);
        HidBackend::install (nullptr);
        CentralModelFixture::TearDown();
    }

    // Returns the model's table after a complete pass, not the backend's raw list, so filtering,
    // naming and the size limit have all been applied.
    std::vector<DeviceEntry> enumerate()
    {
        runFreshPassToItsEnd();
        return model().getDevices();
    }

    // GoogleTest builds a new fixture object for each test, so devices added in one test do not
    // show up in the next.
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
};

/** A backend whose enumeration waits at a gate, to look at the table during a pass. */
class GatedBackend : public HidBackend
{
public:
    // Counts the caller in, wakes waitUntilEntered and then waits at the gate. Waiting releases
    // mLock, so a second pass could come in meanwhile; mRunning would then be 2 and mMostAtOnce
    // would keep that peak. This is how an overlap is caught.
    std::vector<HidDeviceInfo> enumerate() override
    {
        std::unique_lock<std::mutex> lock (mLock);
        ++mRunning;
        mMostAtOnce = std::max (mMostAtOnce, mRunning);
        ++mEntered;
        mChanged.notify_all();
        mChanged.wait (lock, [this]
                       { return mOpen; });
        --mRunning;
        return mDevices;
    }

    std::unique_ptr<HidHandle> open (const juce::String&) override { return nullptr; }

    // Counts entries since the start, so a pass that has already left still counts. The wait ends
    // after five seconds, which keeps a pass that never starts from hanging the test.
    void waitUntilEntered (int count)
    {
        std::unique_lock<std::mutex> lock (mLock);
        mChanged.wait_for (lock, std::chrono::seconds (5), [&]
                           { return mEntered >= count; });
    }

    // The gate is not closed again: later passes find mOpen true and go straight through.
    void openGate()
    {
        std::lock_guard<std::mutex> lock (mLock);
        mOpen = true;
        mChanged.notify_all();
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    // Filled by a test before any pass starts, and so without the lock.
    std::vector<HidDeviceInfo> mDevices;
    bool mOpen = false;
    int mRunning = 0, mMostAtOnce = 0, mEntered = 0;
};
} // namespace

TEST_F (EnumerationTest, ModelFromEachPrefixSpelling)
{
    struct Case
    {
        const char* product;
        DeviceModel expected;
    };

    // A match needs the product to begin with a known spelling, letter case included. "Corvane
    // Pello 2" passes because what follows is ignored, while " Corvane Orlo" fails on its leading
    // space and "Corvane HR 310" because only the hyphenated and the joined forms are known.
    const Case cases[] = {
        { "Corvane Orlo", DeviceModel::Orlo },
        { "Corvane HR-310", DeviceModel::HR310 },
        { "Corvane HR310", DeviceModel::HR310 },
        { "Corvane HR310 Studio Edition", DeviceModel::HR310 },
        { "Corvane KS-640", DeviceModel::KS640 },
        { "Corvane KS640", DeviceModel::KS640 },
        { "Corvane Pello", DeviceModel::Pello },
        { "Corvane Pello 2", DeviceModel::Pello },
        { "corvane pello", DeviceModel::None },
        { "Corvane HR 310", DeviceModel::None },
        { "Corvane", DeviceModel::None },
        { " Corvane Orlo", DeviceModel::None },
        { "", DeviceModel::None },
    };

    for (const auto& c : cases)
    {
        // A new backend for each case, or the devices of earlier cases would still be listed and
        // upset the count.
        mBackend = std::make_shared<SimulatedHidBackend>();
        HidBackend::install (mBackend);
        mBackend->addForeignDevice (makeInfo (c.product, "0001"));

        const auto devices = enumerate();
        if (c.expected == DeviceModel::None)
        {
            EXPECT_TRUE (devices.empty()) << c.product;
        }
        else
        {
            ASSERT_EQ (devices.size(), 1u) << c.product;
            EXPECT_EQ (devices[0].mModel, c.expected) << c.product;
        }
    }
}

TEST_F (EnumerationTest, ManufacturerAndIdsMustMatchExactly)
{
    // Both manufacturer spellings, A1's and A2's, are accepted; B1 to B5 differ by case, length, a
    // trailing space or being empty.
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "A1", {}, "Ambrel"));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "A2", {}, "Ambrel Audio Engineering"));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B1", {}, "ambrel"));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B2", {}, "AMBREL AUDIO ENGINEERING"));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B3", {}, "Ambrel Audio"));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B4", {}, "Ambrel "));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B5", {}, ""));
    // B6 has a wrong vendor id and B7 a product id that is one too high. The last entry matches in
    // everything but has no serial, and is left out for that.
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B6", {}, "Ambrel", 0x046d, 0x5710));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "B7", {}, "Ambrel", 0x0483, 0x5711));
    mBackend->addForeignDevice (makeInfo ("Corvane Pello", "", {}, "Ambrel"));

    const auto devices = enumerate();
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0].mSerial, "A1");
    EXPECT_EQ (devices[1].mSerial, "A2");
}

TEST_F (EnumerationTest, EntriesKeepTheSystemOrderWithNamesOrSerials)
{
    mBackend->addForeignDevice (makeInfo ("Corvane KS640", "30000002", "Stage left"));
    mBackend->addForeignDevice (makeInfo ("Keyboard", "K", {}, "Other maker", 0x046d, 0xc31c));
    mBackend->addForeignDevice (makeInfo ("Corvane HR-310", "FFFFFFFF"));
    mBackend->addForeignDevice (makeInfo ("Corvane Orlo", "40000001"));

    // The keyboard is dropped without leaving a gap. The two devices without a name show their
    // serial in its place, so serial and name are equal in those rows.
    const std::vector<DeviceEntry> expected = {
        { DeviceModel::KS640, "30000002", "Stage left" },
        { DeviceModel::HR310, "FFFFFFFF", "FFFFFFFF" },
        { DeviceModel::Orlo, "40000001", "40000001" },
    };
    EXPECT_EQ (enumerate(), expected);
}

TEST_F (EnumerationTest, SimulatedDevicesAreListedWhilePlugged)
{
    auto pello = SimulatedDevice::create (DeviceModel::Pello);
    auto hr = SimulatedDevice::create (DeviceModel::HR310, 1);
    mBackend->addDevice (pello);
    mBackend->addDevice (hr);

    auto devices = enumerate();
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0].mSerial, pello->getInfo().mSerial);
    EXPECT_EQ (devices[0].mName, pello->getInfo().mName);
    EXPECT_EQ (devices[1].mModel, DeviceModel::HR310);
    EXPECT_EQ (model().mDeviceCount.load(), 2);

    // The backend still holds the device, but the table changes only with the next pass, so
    // enumerate runs again.
    pello->unplug();
    devices = enumerate();
    ASSERT_EQ (devices.size(), 1u);
    EXPECT_EQ (devices[0].mSerial, hr->getInfo().mSerial);

    hr->unplug();
    EXPECT_TRUE (enumerate().empty());
    EXPECT_EQ (model().mDeviceCount.load(), 0);
}

TEST_F (EnumerationTest, AtMostOneHundredDevices)
{
    // Serials run from 00000000 to 00000100, which makes 101 devices. The table keeps the first
    // hundred, so its last entry is 00000099 and the one left out is the last listed.
    for (int i = 0; i < 101; ++i)
        mBackend->addForeignDevice (makeInfo ("Corvane Pello", juce::String::formatted ("%08d", i)));

    const auto devices = enumerate();
    ASSERT_EQ (devices.size(), 100u);
    EXPECT_EQ (model().mDeviceCount.load(), 100);
    EXPECT_EQ (devices.front().mSerial, "00000000");
    EXPECT_EQ (devices.back().mSerial, "00000099");
}

TEST_F (EnumerationTest, TheTableIsPublishedWholeAtTheEndOfAPass)
{
    auto gated = std::make_shared<GatedBackend>();
    gated->mDevices = { makeInfo ("Corvane Orlo", "NEW1"), makeInfo ("Corvane Pello", "NEW2") };
    HidBackend::install (gated);

    // Put in by hand with a serial the backend does not list, so old and new tables cannot be
    // confused.
    const std::vector<DeviceEntry> before = { { DeviceModel::HR310, "OLD", "Old one" } };
    model().setDevices (before);

    auto* list = DeviceEnumerator::getInstance();
    ASSERT_TRUE (list->startPass());
    EXPECT_FALSE (list->startPass()); // still running: no second pass of the same object
    gated->waitUntilEntered (1);

    // A pass under way leaves the previous table in place.
    EXPECT_EQ (model().getDevices(), before);
    EXPECT_EQ (model().mDeviceCount.load(), 1);

    gated->openGate();
    // The table is published before the thread exits, so it can be read as soon as this returns.
    ASSERT_TRUE (list->waitForThreadToExit (PassEndWaitMs));
    ASSERT_EQ (model().getDevices().size(), 2u);
    EXPECT_EQ (model().mDeviceCount.load(), 2);

    // The supervisor's object can run again once its pass has ended.
    EXPECT_TRUE (list->startPass());
    EXPECT_TRUE (list->waitForThreadToExit (PassEndWaitMs));
}

TEST_F (EnumerationTest, PassesNeverOverlap)
{
    auto gated = std::make_shared<GatedBackend>();
    gated->mDevices = { makeInfo ("Corvane Orlo", "1") };
    HidBackend::install (gated);

    ASSERT_TRUE (DeviceEnumerator::getInstance()->startPass());
    gated->waitUntilEntered (1);

    // A fresh pass (the Device menu's) starts meanwhile: it returns at once and its pass waits
    // for the first one to publish.
    std::vector<DeviceEntry> told;
    // The callback writes to a local variable, so finishFreshPasses below must succeed before that
    // variable is compared or goes out of scope.
    DeviceEnumerator::startFreshPass ([&told] (const std::vector<DeviceEntry>& devices)
                                      { told = devices; });
    gated->openGate();
    ASSERT_TRUE (finishFreshPasses());
    ASSERT_TRUE (DeviceEnumerator::getInstance()->waitForThreadToExit (PassEndWaitMs));

    // The two counts belong together: a peak of 1 proves no overlap only because both passes did
    // reach the backend.
    EXPECT_EQ (gated->mEntered, 2);
    EXPECT_EQ (gated->mMostAtOnce, 1);
    EXPECT_EQ (told, model().getDevices()); // the fresh pass tells the table it published
}

TEST_F (EnumerationTest, NoPassOnceQuitting)
{
    mBackend->addForeignDevice (makeInfo ("Corvane Orlo", "1"));
    model();
    gQuitRequested = true;
    DeviceEnumerator::startFreshPass ([] (const std::vector<DeviceEntry>&)
                                      { FAIL() << "no pass starts once quitting"; });
    EXPECT_EQ (DeviceEnumerator::getFreshPassesUnderWay(), 0);
    // Starting still succeeds once quitting; the pass simply ends without publishing, which the
    // empty table at the end shows although the listed device would qualify.
    ASSERT_TRUE (DeviceEnumerator::getInstance()->startPass());
    ASSERT_TRUE (DeviceEnumerator::getInstance()->waitForThreadToExit (PassEndWaitMs));
    // The flag is global and outlives this test, so it is put back before the table is checked.
    gQuitRequested = false;
    EXPECT_TRUE (model().getDevices().empty());
}
