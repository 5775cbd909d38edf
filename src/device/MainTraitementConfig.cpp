// Telvo.cfg and the folders of the central model.
#include "MainTraitement.h"
#include "data/AtomicFile.h"
#include "data/SafeXml.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
const char* const ConfigFileName = "Telvo.cfg";
const char* const RootTag = "Telvo";
const char* const AdvancedTag = "Advanced";
const char* const UpdateAlertTag = "UpdateAlert";
const char* const PresetFolderTag = "PresetFolder";
const char* const FactoryImpulsesTag = "FactoryImpulses";
const char* const UserImpulsesTag = "UserImpulses";
const char* const UpdateServerTag = "UpdateServer";
const char* const AddressAttribute = "Address";
const char* const DefaultUpdateServer = "https://www.ambrel-audio.com";
const char* const PathAttribute = "Path";
const char* const ValueAttribute = "value";
constexpr int ConfigVersion = 2;

// Null stands for a missing file, XML that does not parse and a foreign root tag alike, so callers
// treat the three cases the same way.
std::unique_ptr<juce::XmlElement> readConfig (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    auto xml = juce::parseXML (file);
    if (xml == nullptr || ! xml->hasTagName (RootTag))
        return nullptr;

    return xml;
}

// Reuses the first child of that name, so repeated saves update one element instead of adding
// duplicates. The root keeps ownership of the returned element.
juce::XmlElement* getOrAddChild (juce::XmlElement& root, const juce::String& name)
{
    if (auto* child = root.getChildByName (name))
        return child;

    return root.createNewChildElement (name);
}

// Element names come from device serials: only letters and digits may become one, so a
// serial can never break the file. (Serials may start with a digit; our reader takes that.)
bool isUsableElementName (const juce::String& key)
{
    return key.isNotEmpty() && key.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}
} // namespace

juce::File MainTraitement::getConfigFile() const
{
    return mConfigFolder.getChildFile (ConfigFileName);
}

// Defaults are set first and the file then overrides them one by one, so an absent or unusable
// entry leaves its default in place.
void MainTraitement::loadConfig()
{
    mUpdateAlert = true;
    mUpdateServer = DefaultUpdateServer;

    mConfigFolder = mBaseFolder;
    mPresetFolder = mBaseFolder.getChildFile ("Presets");
    mFactoryImpulseFolder = mBaseFolder.getChildFile ("Impulses");
    // User impulses share the default factory folder until the file names another; a
    // FactoryImpulses entry read below moves only the factory folder.
    mUserImpulseFolder = mFactoryImpulseFolder;
    // Derived before PresetFolder is read, so a preset folder chosen by the user does not move the
    // factory presets.
    mFactoryPresetFolder = mPresetFolder.getChildFile ("Factory Corvane Pello");
    mDownloadFolder = mConfigFolder.getChildFile ("Binaries");

    if (! mDownloadFolder.isDirectory())
        mDownloadFolder.createDirectory();

    const auto file = getConfigFile();
    // With no file yet, the defaults are written out. This has to follow the assignments above,
    // because saveConfig writes the members as they stand.
    if (! file.existsAsFile())
    {
        saveConfig();
        return;
    }

    // A file that exists but cannot be used leaves the defaults in force, and loading does not
    // touch it.
    auto xml = readConfig (file);
    if (xml == nullptr)
        return;

    auto readFolder = [&xml] (const char* tag, juce::File& folder)
    {
        // Relative paths are ignored, since juce::File expects an absolute one.
        if (auto* element = xml->getChildByName (tag))
            if (element->hasAttribute (PathAttribute))
                if (auto path = element->getStringAttribute (PathAttribute); juce::File::isAbsolutePath (path))
                    folder = juce::File (path);
    };

    readFolder (PresetFolderTag, mPresetFolder);
    readFolder (FactoryImpulsesTag, mFactoryImpulseFolder);
    readFolder (UserImpulsesTag, mUserImpulseFolder);

    // The element's presence alone switches the mode on; its attributes are not read.
    if (xml->getChildByName (AdvancedTag) != nullptr)
        mAdvancedMode = true;

    // Text without a number reads as 0, so an element lacking its value turns the alert off, while
    // a missing element leaves it on.
    if (auto* alert = xml->getChildByName (UpdateAlertTag))
        mUpdateAlert = alert->getStringAttribute (ValueAttribute).getIntValue() != 0;

    if (auto* server = xml->getChildByName (UpdateServerTag))
        if (auto address = server->getStringAttribute (AddressAttribute).trim(); address.isNotEmpty())
            mUpdateServer = address;
}

void MainTraitement::saveConfig()
{
    const auto file = getConfigFile();
    // Starts from the file's present content, so elements this method does not write, such as the
    // flags of setConfigFlag, survive a save.
    auto xml = readConfig (file);

    if (xml == nullptr)
    {
        xml = std::make_unique<juce::XmlElement> (RootTag);
        xml->setAttribute ("Version", ConfigVersion);
    }

    if (mAdvancedMode && xml->getChildByName (AdvancedTag) == nullptr)
        xml->createNewChildElement (AdvancedTag);

    getOrAddChild (*xml, UpdateAlertTag)->setAttribute (ValueAttribute, mUpdateAlert ? 1 : 0);
    getOrAddChild (*xml, UpdateServerTag)->setAttribute (AddressAttribute, mUpdateServer);

    auto writeFolder = [&xml] (const char* tag, const juce::File& folder)
    {
        // A folder that cannot be found now, for example on an unplugged drive, is not written, so
        // a path saved earlier stays in the file.
        if (folder.isDirectory())
            getOrAddChild (*xml, tag)->setAttribute (PathAttribute, folder.getFullPathName());
    };

    writeFolder (PresetFolderTag, mPresetFolder);
    writeFolder (FactoryImpulsesTag, mFactoryImpulseFolder);
    writeFolder (UserImpulsesTag, mUserImpulseFolder);

    if (! mConfigFolder.isDirectory())
        mConfigFolder.createDirectory();

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    AtomicFile::writeText (file, xml->toString (format));
}

// The numbers are those of FolderChoice. The dialog is modal and blocks until the user answers;
// after a cancel the folder keeps its value. Another number opens no dialog but still saves.
void MainTraitement::chooseFolder (int which)
{
    juce::File* folder = nullptr;
    juce::String title = "Select the folder";

    if (which == 0)
    {
        folder = &mFactoryImpulseFolder;
        title = "Select factory impulses directory";
    }
    else if (which == 1)
    {
        folder = &mUserImpulseFolder;
    }
    else if (which == 2)
    {
        folder = &mPresetFolder;
    }

    if (folder != nullptr)
    {
        juce::FileChooser chooser (title, *folder, "*.");
        if (chooser.browseForDirectory())
            *folder = chooser.getResult();
    }

    saveConfig();
}

// Saving first creates the file and its root if needed, so the flag has a document to go into. An
// unusable key is dropped after that save.
void MainTraitement::setConfigFlag (const juce::String& key)
{
    saveConfig();

    if (! isUsableElementName (key))
        return;

    auto xml = readConfig (getConfigFile());
    if (xml == nullptr)
        return;

    getOrAddChild (*xml, key)->setAttribute (ValueAttribute, 1);

    juce::XmlElement::TextFormat format;
    AtomicFile::writeText (getConfigFile(), xml->toString (format));
}

// Reads the file again on each call. A result of 0 can mean a flag never set, an unusable key or
// an unreadable file.
int MainTraitement::getConfigFlag (const juce::String& key) const
{
    if (! isUsableElementName (key))
        return 0;

    auto xml = readConfig (getConfigFile());
    if (xml == nullptr)
        return 0;

    if (auto* element = xml->getChildByName (key))
        return element->getStringAttribute (ValueAttribute).getIntValue();

    return 0;
}
