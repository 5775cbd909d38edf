#include "controls/EmbeddedImageLoading.h"
#include "editors/PelloLayout.h"
#include <gtest/gtest.h>
#include <set>

using PelloLayout::Kind;

TEST (PelloLayout, NamesAreUniqueAndEverythingLiesOnThePage)
{
    const juce::Rectangle<int> page (0, 0, PelloLayout::PageWidth, PelloLayout::PageHeight);
    std::set<juce::String> names;

    for (const auto& item : PelloLayout::getItems())
    {
        EXPECT_TRUE (names.insert (item.mName).second) << item.mName;
        EXPECT_FALSE (item.mBounds.isEmpty()) << item.mName;
        EXPECT_TRUE (page.contains (item.mBounds)) << item.mName;
    }
}

TEST (PelloLayout, ControlsNeverOverlapAndEachSitsInOnePanelOrTheStrip)
{
    std::vector<PelloLayout::Item> controls, holders;

    for (const auto& item : PelloLayout::getItems())
    {
        if (item.mKind == Kind::control)
            controls.push_back (item);
        if (item.mKind == Kind::panel || juce::String (item.mName) == "Source Strip")
            holders.push_back (item);
    }

    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE (controls[i].mBounds.intersects (controls[j].mBounds)) << controls[i].mName << " / " << controls[j].mName;

    // Title-band controls lie above every panel; the rest each need a panel that holds them.
    const auto firstPanelTop = holders.front().mBounds.getY();

    for (const auto& control : controls)
    {
        if (control.mBounds.getBottom() <= firstPanelTop)
            continue;

        const auto held = std::any_of (holders.begin(), holders.end(), [&] (const auto& holder)
                                       { return holder.mBounds.contains (control.mBounds); });
        EXPECT_TRUE (held) << control.mName;
    }
}

TEST (PelloLayout, PlacesAndSizesTheControlsAsThePageDrawsThem)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };

    // Places given for the page, and the sizes of the pictures each button shows.
    const Case placed[] = {
        { "Mic Positioner", { 312, 95, 262, 171 } },
        { "Save Dialog", { 41, 41, 90, 111 } },
        { "Entry Text", { 312, 177, 260, 100 } },
        { "Cabinet Repaint", { 195, 146, 95, 189 } },
        { "Orlo Logo", { 0, 0, 126, 33 } },
    };

    for (const auto& c : placed)
        EXPECT_EQ (PelloLayout::get (c.name), c.bounds) << c.name;

    const Case sized[] = {
        { "Power Amp OnOff", { 18, 11 } },
        { "Mixing OnOff", { 18, 11 } },
        { "EQ OnOff", { 18, 11 } },
        { "Power Amp Pentode Switch", { 9, 23 } },
        { "FrontBack Switch", { 9, 23 } },
        { "Preview Switch", { 23, 9 } },
        { "Guitar Bass EQ Switch", { 23, 9 } },
        { "Save Button", { 56, 13 } },
        { "Preset Target Button", { 56, 13 } },
        { "Preset Folder Button", { 20, 11 } },
        { "User Folder Button", { 20, 11 } },
        { "Memory Button", { 55, 12 } },
        { "Memory Presets Button", { 55, 12 } },
        { "Setup Button", { 55, 12 } },
        { "Mute", { 22, 15 } },
        { "Preview Send Button", { 30, 13 } },
        { "Pentode Indicator", { 22, 27 } },
        { "Source Strip", { 95, 282 } },
        { "User Impulse Picture", { 53, 60 } },
        { "Input Meter", { 28, 108 } },
        { "Output Meter", { 28, 108 } },
    };

    for (const auto& c : sized)
    {
        const auto bounds = PelloLayout::get (c.name);
        EXPECT_EQ (bounds.getWidth(), c.bounds.getWidth()) << c.name;
        EXPECT_EQ (bounds.getHeight(), c.bounds.getHeight()) << c.name;
    }

    // The cabinet, user-impulse and power-amp pictures are drawn where the page repaints them.
    EXPECT_TRUE (PelloLayout::get ("Cabinet Repaint").contains (PelloLayout::get ("Cabinet Picture")));
    EXPECT_TRUE (PelloLayout::get ("Cabinet Repaint").contains (PelloLayout::get ("User Impulse Picture")));
    EXPECT_TRUE (PelloLayout::get ("Source Strip").contains (PelloLayout::get ("Cabinet Repaint")));
}

TEST (PelloLayout, SourceButtonsAndArrowsByIndex)
{
    const int sourceWidths[] = { 28, 22, 12, 12, 12, 12, 22 };
    std::set<std::pair<int, int>> seen;

    for (int cabType = 0; cabType < 7; ++cabType)
    {
        const auto bounds = PelloLayout::getSourceButton (cabType);
        EXPECT_EQ (bounds.getWidth(), sourceWidths[cabType]) << cabType;
        EXPECT_EQ (bounds.getHeight(), 8) << cabType;
        EXPECT_TRUE (seen.insert ({ bounds.getX(), bounds.getY() }).second) << cabType;
    }

    for (int arrow = 0; arrow < 6; ++arrow)
        EXPECT_FALSE (PelloLayout::getArrow (arrow).isEmpty()) << arrow;

    EXPECT_TRUE (PelloLayout::getSourceButton (-1).isEmpty());
    EXPECT_TRUE (PelloLayout::getSourceButton (7).isEmpty());
    EXPECT_TRUE (PelloLayout::getArrow (6).isEmpty());
}

TEST (PelloLayout, PicturesFitThePlacesTheyAreDrawnAt)
{
    struct Case
    {
        const char* picture;
        const char* place;
    };

    // Pictures the page draws one to one, and the button pictures of each control.
    const Case cases[] = {
        { "pello_background", "Page" },
        { "pello_background_markings", "Page" },
        { "pello_strip_none", "Source Strip" },
        { "pello_strip_factory_preview", "Source Strip" },
        { "pello_strip_user", "Source Strip" },
        { "pello_pentode_on", "Pentode Indicator" },
        { "pello_pentode_off", "Pentode Indicator" },
        { "pello_user_impulse", "User Impulse Picture" },
        { "pello_cabinet_placeholder", "Cabinet Picture" },
        { "pello_eq_guitar", "EQ Picture" },
        { "pello_eq_bass", "EQ Picture" },
        { "pello_switch_off", "Power Amp OnOff" },
        { "pello_switch_down", "Mixing OnOff" },
        { "pello_switch_on", "EQ OnOff" },
        { "pello_switch_vertical_on", "Power Amp Pentode Switch" },
        { "pello_switch_vertical_off", "FrontBack Switch" },
        { "pello_switch_horizontal_on", "Preview Switch" },
        { "pello_switch_horizontal_off", "Guitar Bass EQ Switch" },
        { "pello_save_pressed", "Save Button" },
        { "save_preset_target_computer", "Preset Target Button" },
        { "save_preset_target_device_pressed", "Preset Target Button" },
        { "librarian_folder_button", "Preset Folder Button" },
        { "librarian_folder_button_lit", "User Folder Button" },
        { "pello_page_memory", "Memory Button" },
        { "pello_page_presets_pressed", "Memory Presets Button" },
        { "pello_page_setup", "Setup Button" },
        { "pello_mute_on", "Mute" },
        { "pello_preview_send_pressed", "Preview Send Button" },
        { "pello_source_guitar", "Guitar Select" },
        { "pello_source_bass", "Bass Select" },
        { "pello_source_user", "User Select" },
        { "pello_source_bank_1", "User0 Select" },
        { "pello_source_bank_4", "User3 Select" },
        { "vu_level_background", "Input Meter" },
        { "mic_positioner_background", "Mic Positioner" },
    };

    for (const auto& c : cases)
    {
        const auto image = loadEmbeddedImage (getEmbeddedPicture (c.picture));
        const auto place = juce::String (c.place) == "Page"
                               ? juce::Rectangle<int> (PelloLayout::PageWidth, PelloLayout::PageHeight)
                               : PelloLayout::get (c.place);
        ASSERT_TRUE (image.isValid()) << c.picture;
        EXPECT_EQ (image.getBounds().getWidth(), place.getWidth()) << c.picture;
        EXPECT_EQ (image.getBounds().getHeight(), place.getHeight()) << c.picture;
    }

    // Scaled pictures: power amps at 0.35, microphones at 0.7 and cabinets at 0.8 of their size.
    const struct
    {
        const char* picture;
        const char* place;
        float scale;
    } scaled[] = {
        { "power_amp_pp_el34", "Power Amp Picture", 0.35f },
        { "microphone_dynamic_57", "Mic Picture", 0.7f },
        { "cabinet_4x12_editor", "Cabinet Picture", 0.8f },
        { "pello_orlo_logo", "Orlo Logo", 0.5f },
    };

    for (const auto& c : scaled)
    {
        const auto image = loadEmbeddedImage (getEmbeddedPicture (c.picture));
        const auto place = PelloLayout::get (c.place);
        EXPECT_NEAR ((float) image.getWidth() * c.scale, (float) place.getWidth(), 1.0f) << c.picture;
        EXPECT_NEAR ((float) image.getHeight() * c.scale, (float) place.getHeight(), 1.0f) << c.picture;
    }
}
