#pragma once

#include "CentralModelFixture.h"
#include "LocalHttpServer.h"
#include "updates/DownloadUpdate.h"

/** A central model whose Telvo.cfg names a local server as the update server, with that
    server and the texts of a product list. */
class DownloadFixture : public CentralModelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Fetches the product list on the download thread and waits for its answer. */
    void fetchList();

    /** Serves "/products.xml" with the root "ambrel" around body. */
    void serveList (const juce::String& body);

    /** A "products" element with a complete "Telvo2" entry. */
    juce::String applicationEntry (const juce::String& version, const juce::String& url) const;

    /** A model element (for inside "firmware") with a complete entry; two addresses make a pair. */
    juce::String firmwareEntry (const juce::String& model, int major, int minor, const juce::StringArray& urls, juce::int64 fileSize = 4096) const;

    /** A complete "impulse" entry. */
    juce::String impulseEntry (const juce::String& name, const juce::String& url, juce::int64 fileSize) const;

    /** size bytes of a pattern that differs per seed, so a misplaced file shows. */
    static juce::MemoryBlock bodyOf (size_t size, int seed);

    /** Whether file holds exactly contents. */
    static bool holds (const juce::File& file, const juce::MemoryBlock& contents);

    /** Every file under the base folder, hidden ones too, as paths relative to it. */
    juce::StringArray filesUnderBase() const;

    /** The model's device selection for the firmware check. */
    void connectDevice (DeviceModel deviceModel, int major, int minor);

    LocalHttpServer mServer;
    std::unique_ptr<DownloadUpdate> mDownload;
};
