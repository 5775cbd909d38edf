// The product list as the update checks read it: every entry for every model, and the files
// its names and addresses would become.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "updates/DownloadTargets.h"
#include "updates/ProductList.h"

void FuzzTargets::productList (const uint8_t* data, size_t size)
{
    // Input that does not parse gives a null root and ends the run, as there are no entries to
    // check.
    const auto root = ProductList::parse (juce::MemoryBlock (data, size));
    if (root == nullptr)
        return;

    const auto folder = FuzzEnvironment::scratchFolder().getChildFile ("Binaries");

    auto checkTarget = [&folder] (const juce::String& name)
    {
        const auto target = DownloadTargets::childOf (folder, name);
        // An empty File stands for a refused name. Any other result must have the folder itself as
        // its parent, so a name that climbs out of it or goes down into a subfolder fails.
        FuzzEnvironment::check (target == juce::File() || target.getParentDirectory() == folder,
                                "a name from the list is refused or stays directly in its folder");
    };

    if (const auto application = ProductList::readApplication (*root))
        checkTarget (DownloadTargets::fileNameOf (application->mUrl));

    for (auto model : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        if (const auto firmware = ProductList::readFirmware (*root, model))
        {
            // Models for which isHRFamily holds need exactly two addresses and the others exactly
            // one, so a missing or extra address fails here.
            FuzzEnvironment::check (firmware->mUrls.size() == (isHRFamily (model) ? 2 : 1), "a firmware entry has one address per file");
            for (const auto& url : firmware->mUrls)
                checkTarget (DownloadTargets::fileNameOf (url));
        }
    }

    for (const auto& impulse : ProductList::readImpulses (*root))
    {
        FuzzEnvironment::check (impulse.mName.isNotEmpty(), "an impulse entry has a name");
        // The extension is joined on first, so an impulse called "a" is checked as "a.spk".
        checkTarget (impulse.mName + ".spk");
    }
}
