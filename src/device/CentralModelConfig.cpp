// Telvo.cfg and the folders of the central model.
#include "CentralModel.h"
#include "data/FolderSetting.h"
#include "data/XmlReader.h"

namespace
{
// These names are the file's format, shared by loadConfig and makeConfig: renaming one makes the
// setting in existing files go unread.
const char* const ConfigFileName = "Telvo.cfg";
const char* const RootTag = "Telvo";
const char* const AdvancedTag = "Advanced";
const char* const UpdateAlertTag = "UpdateAlert";
const char* const PresetFolderTag = "PresetFolder";
const char* const FactoryImpulsesTag = "FactoryImpulses";
const char* const UserImpulsesTag = "UserImpulses";
const char* const UpdateServerTag = "UpdateServer";
const char* const WebSiteTag = "WebSite";
const char* const AddressAttribute = "Address";
const char* const PathAttribute = "Path";
const char* const ValueAttribute = "value";
constexpr int ConfigVersion = 2;

const char* const UnreadableFileName = "Telvo.cfg.unreadable";

/** The document element of Telvo.cfg, or null with the reason in error. */
std::unique_ptr<juce::XmlElement> readConfig (const juce::File& file, juce::String& error)
{
    XmlReader::Options options;
    options.mDigitLeadingNames = true; // device flags are named by serials
    auto document = XmlReader::readFile (file, options);
    error = document.mError;

    // A well-formed document with another root counts as unreadable too, so readConfigOrSetAside
    // moves it away instead of merging settings into it.
    if (document.mRoot != nullptr && ! document.mRoot->hasTagName (RootTag))
    {
        error = "its root element is not <" + juce::String (RootTag) + ">";
        return nullptr;
    }

    // The move is needed because the root is a member of document, which a return statement does
    // not move by itself.
    return std::move (document.mRoot);
}

// Reusing the first child of that name lets repeated saves update one element instead of piling up
// duplicates. The root owns the returned element.
juce::XmlElement* getOrAddChild (juce::XmlElement& root, const juce::String& name)
{
    if (auto* child = root.getChildByName (name))
        return child;

    return root.createNewChildElement (name);
}

// Element names come from device serials: only letters and digits may become one, so a
// serial can never break the file. (Serials may start with a digit; our reader is told so.)
bool isUsableElementName (const juce::String& key)
{
    // The empty key needs its own test because containsOnly accepts an empty string. "12AB"
    // passes, "12-AB" does not.
    return key.isNotEmpty() && key.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}
} // namespace

juce::File CentralModel::getConfigFile() const
{
    return mConfigFolder.getChildFile (ConfigFileName);
}

// Sets the defaults first, then replaces only those the file names, so a missing element leaves
// its default in place. mConfigFolder must be set before the file is read, since getConfigFile
// builds on it.
void CentralModel::loadConfig()
{
    mUpdateAlert = true;
    // No server or site by default: a user or a packager names them.
    mUpdateServer = {};
    mWebSite = {};

    mConfigFolder = mBaseFolder;
    mPresetFolder = mBaseFolder.getChildFile ("Presets");
    mFactoryImpulseFolder = mBaseFolder.getChildFile ("Impulses");
    mUserImpulseFolder = mFactoryImpulseFolder;
    // Derived from the default preset folder, before the file is read: a PresetFolder setting does
    // not move it. In the same way, a FactoryImpulses setting does not carry over to the user
    // impulse folder.
    mFactoryPresetFolder = mPresetFolder.getChildFile ("Factory Corvane Pello");
    mDownloadFolder = mConfigFolder.getChildFile ("Binaries");

    if (! mDownloadFolder.isDirectory())
        mDownloadFolder.createDirectory();

    // A missing or unreadable file: the defaults are written at once.
    auto xml = readConfigOrSetAside();
    if (xml == nullptr)
    {
        // After a file that could be neither read nor moved, makeConfig returns null here and
        // nothing is written.
        saveConfig();
        return;
    }

    // A refused folder keeps its default, which the next save writes over the setting: the
    // user is told once.
    auto readFolder = [this, &xml] (const char* tag, juce::File& folder)
    {
        if (auto* element = xml->getChildByName (tag))
            if (element->hasAttribute (PathAttribute))
            {
                const auto path = element->getStringAttribute (PathAttribute);
                if (const auto refusal = FolderSetting::refusal (path); refusal.isEmpty())
                    folder = juce::File (path);
                else
                    addConfigNotice ("The folder set as " + juce::String (tag) + " in Telvo.cfg is not used: " + refusal
                                     + ". The default folder \"" + folder.getFullPathName() + "\" is used instead.");
            }
    };

    readFolder (PresetFolderTag, mPresetFolder);
    readFolder (FactoryImpulsesTag, mFactoryImpulseFolder);
    readFolder (UserImpulsesTag, mUserImpulseFolder);

    // The element's presence alone is the setting; no value is read from it.
    if (xml->getChildByName (AdvancedTag) != nullptr)
        mAdvancedMode = true;

    // Without the element the alert stays on. With it, "0", a missing value or text that is not a
    // number turns the alert off, since getIntValue gives 0 for each.
    if (auto* alert = xml->getChildByName (UpdateAlertTag))
        mUpdateAlert = alert->getStringAttribute (ValueAttribute).getIntValue() != 0;

    if (auto* server = xml->getChildByName (UpdateServerTag))
        mUpdateServer = server->getStringAttribute (AddressAttribute).trim();

    if (auto* site = xml->getChildByName (WebSiteTag))
        mWebSite = site->getStringAttribute (AddressAttribute).trim();
}

// Hands out a document the caller owns and may edit, as makeConfig does; the queued one is copied
// so that such edits cannot reach it.
std::unique_ptr<juce::XmlElement> CentralModel::readWrittenConfig (juce::String& error) const
{
    // A write still under way is the file as it will be: the disk's copy is older.
    if (mConfigWritesPending > 0 && mQueuedConfig != nullptr)
        return std::make_unique<juce::XmlElement> (*mQueuedConfig);

    return readConfig (getConfigFile(), error);
}

std::unique_ptr<juce::XmlElement> CentralModel::readConfigOrSetAside()
{
    const auto file = getConfigFile();
    // With a write pending, a file not yet on disk is not a missing one. On a first start, a flag
    // set right after loadConfig has queued the defaults is added to that queued document.
    if (mConfigWritesPending == 0 && ! file.existsAsFile())
        return nullptr;

    juce::String error;
    if (auto xml = readWrittenConfig (error))
        return xml;

    // The user's folders and flags are in there: keep the file for them before any save.
    // An older copy stays too: the next one is numbered.
    auto aside = file.getSiblingFile (UnreadableFileName);
    // With "Telvo.cfg.unreadable" and "Telvo.cfg.unreadable.2" both present, the loop stops at
    // "Telvo.cfg.unreadable.3".
    for (int number = 2; aside.exists(); ++number)
        aside = file.getSiblingFile (UnreadableFileName + ("." + juce::String (number)));

    if (file.moveFileTo (aside))
    {
        addConfigNotice ("Telvo.cfg could not be read (" + error + "). It was kept as \""
                         + aside.getFullPathName() + "\" and the default settings are used.");
        return nullptr;
    }

    // From here on makeConfig returns null before touching the file, so saveConfig returns false
    // and setConfigFlag drops its change.
    mConfigFileKept = true;
    addConfigNotice ("Telvo.cfg could not be read (" + error + ") and could not be set aside. The default "
                                                               "settings are used, and Telvo.cfg is left as it is: \""
                     + file.getFullPathName() + "\".");
    return nullptr;
}

bool CentralModel::saveConfig()
{
    auto xml = makeConfig();
    if (xml == nullptr)
        return false;

    writeConfig (*xml);
    return true;
}

// Starts from the document written last and changes only the known settings in it, so the flags
// stored under device serials survive each save. Building from the members alone would lose them.
std::unique_ptr<juce::XmlElement> CentralModel::makeConfig()
{
    if (mConfigFileKept)
        return nullptr;

    auto xml = readConfigOrSetAside();

    if (xml == nullptr)
    {
        // Reached when there was no file or it has just been set aside. A document that was read
        // keeps the version it carries.
        xml = std::make_unique<juce::XmlElement> (RootTag);
        xml->setAttribute ("Version", ConfigVersion);
    }

    if (mAdvancedMode && xml->getChildByName (AdvancedTag) == nullptr)
        xml->createNewChildElement (AdvancedTag);

    getOrAddChild (*xml, UpdateAlertTag)->setAttribute (ValueAttribute, mUpdateAlert ? 1 : 0);
    getOrAddChild (*xml, UpdateServerTag)->setAttribute (AddressAttribute, mUpdateServer);
    getOrAddChild (*xml, WebSiteTag)->setAttribute (AddressAttribute, mWebSite);

    auto writeFolder = [&xml] (const char* tag, const juce::File& folder)
    {
        // A folder that is not there at the moment, such as one on an unplugged drive, leaves the
        // path already in the file untouched.
        if (folder.isDirectory())
            getOrAddChild (*xml, tag)->setAttribute (PathAttribute, folder.getFullPathName());
    };

    writeFolder (PresetFolderTag, mPresetFolder);
    writeFolder (FactoryImpulsesTag, mFactoryImpulseFolder);
    writeFolder (UserImpulsesTag, mUserImpulseFolder);

    if (! mConfigFolder.isDirectory())
        mConfigFolder.createDirectory();

    return xml;
}

void CentralModel::writeConfig (const juce::XmlElement& xml)
{
    // Copied on the message thread and captured by value, because the answer runs on the flush
    // thread while the folder members belong to the message thread.
    const auto folder = mConfigFolder.getFullPathName();
    // Stored before the count rises, since readWrittenConfig takes a count above 0 to mean that
    // this document is the current one.
    mQueuedConfig = std::make_unique<juce::XmlElement> (xml);

    // Answered on the flush thread, so that the save at the end of the program is told as
    // well; the object outlives every answer (finish).
    ++mConfigWritesPending;
    mFileFlusher->write (
        FileWrite::ofText (getConfigFile(), xml.toString()),
        [this, folder] (AtomicFile::Outcome outcome)
        {
            if (outcome != AtomicFile::Outcome::Written)
                tellConfigNotWritten (folder, outcome);
            --mConfigWritesPending;
        },
        FileFlusher::AnswerOn::FlushThread);
}

void CentralModel::tellConfigNotWritten (const juce::String& folder, AtomicFile::Outcome outcome)
{
    // Exchange tests and sets in one step, so two answers cannot both pass. The first failure
    // decides which of the two texts is told.
    if (mConfigWriteFailureTold.exchange (true))
        return;

    if (outcome == AtomicFile::Outcome::NotConfirmed)
        addConfigNotice ("Telvo.cfg was written in \"" + folder
                         + "\", but the disk did not confirm it: the settings may be lost if the computer stops "
                           "before the disk has them. Check the disk and the folder.");
    else
        addConfigNotice ("Telvo.cfg could not be written in \"" + folder
                         + "\". Check that the folder exists, can be written and has free space: until then, "
                           "settings changed in Telvo are not kept.");
}

// Takes mLock itself, so a caller must not hold it: std::mutex cannot be locked twice by one
// thread. Notices not yet taken are joined with a blank line between them.
void CentralModel::addConfigNotice (const juce::String& text)
{
    std::lock_guard<std::mutex> lock (mLock);
    mConfigNotice << (mConfigNotice.isEmpty() ? "" : "\n\n") << text;
}

juce::String CentralModel::takeConfigNotice()
{
    std::lock_guard<std::mutex> lock (mLock);
    // Reading and emptying happen under one lock, so a notice added meanwhile is either in this
    // result or kept for the next call.
    return std::exchange (mConfigNotice, {});
}

void CentralModel::chooseFolder (FolderChoice which)
{
    // The preset folder is the case for a choice that neither branch below names.
    juce::File* folder = &mPresetFolder;
    juce::String title = "Select the folder";

    if (which == FolderChoice::FactoryImpulses)
    {
        folder = &mFactoryImpulseFolder;
        title = "Select factory impulses directory";
    }
    else if (which == FolderChoice::UserImpulses)
    {
        folder = &mUserImpulseFolder;
    }

    // No chooser, or an empty file returned by it, leaves the folder as it was; the save below
    // runs either way.
    if (const auto chooser = getFolderChooser())
        if (const auto picked = chooser (title, *folder); picked != juce::File())
            *folder = picked;

    saveConfig();
}

void CentralModel::setConfigFlag (const juce::String& key)
{
    auto xml = makeConfig();
    if (xml == nullptr)
        return;

    // An unusable key adds no element, but the other settings are still saved.
    if (isUsableElementName (key))
        getOrAddChild (*xml, key)->setAttribute (ValueAttribute, 1);
    writeConfig (*xml);
}

// Returns 0 for an unusable key, an unreadable file, an absent element and a stored 0 alike.
// Unlike readConfigOrSetAside it never moves the file or adds a notice, so asking for a flag
// changes nothing.
int CentralModel::getConfigFlag (const juce::String& key) const
{
    if (! isUsableElementName (key))
        return 0;

    juce::String error;
    auto xml = readWrittenConfig (error);
    if (xml == nullptr)
        return 0;

    if (auto* element = xml->getChildByName (key))
        return element->getStringAttribute (ValueAttribute).getIntValue();

    return 0;
}
