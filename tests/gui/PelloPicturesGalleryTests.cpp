/*
 * Sets the Pello page's artwork and real controls at the rectangles PelloLayout gives, and writes
 * the result as one PNG to be looked at. PelloMockUp's constructor makes the controls and places
 * each by its name; its paint() draws the backgrounds and fixed pictures, which end up beneath the
 * controls because JUCE paints a component before its children. The test builds two mock-ups that
 * differ in the source strip alone and stacks their snapshots. Its one check is that the file was
 * written, so a control out of line with its artwork is found by eye, not by a failure.
 */
#include "controls/CorvaneComboBox.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/CorvaneSlider.h"
#include "controls/CorvaneToggleButton.h"
#include "controls/CorvaneVUMeter.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/HideComponent.h"
#include "editors/MicPositioner.h"
#include "editors/PelloLayout.h"
#include "support/GalleryFixture.h"

namespace
{
juce::Image picture (const char* name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name));
}

/** The Pello page's backgrounds and pictures with real widgets at the layout's places, as the
    page will put them together: to judge how controls and artwork line up. */
class PelloMockUp : public juce::Component
{
public:
    // The strip is loaded once here and kept for paint(), which draws it under the source select
    // buttons' page; the other pictures it draws by name are fetched again at each paint.
    explicit PelloMockUp (const char* strip)
        : mStrip (picture (strip))
    {
        setSize (PelloLayout::PageWidth, PelloLayout::PageHeight);
        setLookAndFeel (CorvaneLookAndFeel::getInstance());

        // Each name is both the component's name and its key in PelloLayout, so it has to match
        // the layout's spelling exactly.
        for (const auto* name : { "power amp volume", "Power Amp Presence", "Power Amp Depth", "EQ Gain 1", "EQ Gain 2", "EQ Gain 3", "EQ Gain 4", "EQ Gain 5", "Distance Slider", "Center Slider", "output volume", "setup output volume" })
        {
            auto& knob = *mKnobs.add (new CorvaneSlider (name));
            // Matches "output volume" and "setup output volume", which get a text box 36 pixels
            // wide; "power amp volume" does not contain the words and gets 28.
            const auto wide = juce::String (name).contains ("output volume");
            knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, wide ? 36 : 28, 10);
            knob.setRange (0.0, 100.0, 1.0);
            knob.setValue (35.0, juce::dontSendNotification);
            knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffffa028));
            knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xffc8c9cc));
            place (knob, name);
        }
        // Index 2 is "Power Amp Depth", the third name in the list above: reordering that list
        // moves the value box to another knob.
        mKnobs[2]->setValueShown (true); // one value box, over the knob's name

        for (const auto* name : { "Power Amp Models", "Cab Box", "Mic Box", "Preset Combo Box" })
        {
            auto& list = *mLists.add (new CorvaneComboBox (name));
            // The cabinet list shows a realistic entry, the others their own names. The item's id
            // is 1 because JUCE keeps 0 for "nothing selected".
            list.addItem (juce::String (name) == "Cab Box" ? "4x12 : Brit Vintage" : name, 1);
            list.setSelectedId (1, juce::dontSendNotification);
            place (list, name);
        }

        // The last argument is the toggle state. On and off are mixed so that both pictures of the
        // switches can be seen, and "EQ OnOff" is off to agree with the veil laid over the
        // equaliser below.
        addButton ("Power Amp OnOff", "pello_switch_off", "pello_switch_on", "pello_switch_down", true);
        addButton ("Mixing OnOff", "pello_switch_off", "pello_switch_on", "pello_switch_down", true);
        addButton ("EQ OnOff", "pello_switch_off", "pello_switch_on", "pello_switch_down", false);
        addButton ("Power Amp Pentode Switch", "pello_switch_vertical_off", "pello_switch_vertical_on", nullptr, true);
        addButton ("FrontBack Switch", "pello_switch_vertical_off", "pello_switch_vertical_on", nullptr, false);
        addButton ("Preview Switch", "pello_switch_horizontal_off", "pello_switch_horizontal_on", nullptr, false);
        addButton ("Guitar Bass EQ Switch", "pello_switch_horizontal_off", "pello_switch_horizontal_on", nullptr, true);
        addButton ("Save Button", "pello_save", "pello_save", "pello_save_pressed", false);
        addButton ("Preset Target Button", "save_preset_target_computer", "save_preset_target_device", "save_preset_target_device_pressed", true);
        addButton ("Preset Folder Button", "librarian_folder_button", "librarian_folder_button", "librarian_folder_button_lit", false);
        addButton ("User Folder Button", "librarian_folder_button", "librarian_folder_button", "librarian_folder_button_lit", false);
        addButton ("Memory Button", "pello_page_memory", "pello_page_memory", "pello_page_memory_pressed", false);
        addButton ("Memory Presets Button", "pello_page_presets", "pello_page_presets", "pello_page_presets_pressed", false);
        addButton ("Setup Button", "pello_page_setup", "pello_page_setup", "pello_page_setup_pressed", false);
        addButton ("Mute", "pello_mute_off", "pello_mute_on", "pello_mute_down", false);
        addButton ("Preview Send Button", "pello_preview_send", "pello_preview_send", "pello_preview_send_pressed", false);
        // The source buttons have no off picture, so the three left off here show what paint()
        // drew behind them. Guitar is the one switched on.
        addButton ("Guitar Select", nullptr, "pello_source_guitar", "pello_source_guitar", true);
        addButton ("Bass Select", nullptr, "pello_source_bass", "pello_source_bass", false);
        addButton ("User Select", nullptr, "pello_source_user", "pello_source_user", false);
        addButton ("User1 Select", nullptr, "pello_source_bank_2", "pello_source_bank_2", false);

        // The cabinet type set here also decides the picture paint() takes from getCabinetImage().
        // The microphone picture there is named outright and does not follow setMicModel().
        mPositioner.setCabinetType (6, 0, false);
        mPositioner.setMicModel (6);
        mPositioner.setDistance (30, true);
        mPositioner.setCenter (40, true);
        place (mPositioner, "Mic Positioner");

        mInput.setLevel (-9.0f);
        mOutput.setLevel (-15.0f);
        place (mInput, "Input Meter");
        place (mOutput, "Output Meter");

        // The equaliser is off: its veil is laid over it.
        place (mEqVeil, "EQ Veil");
    }

    // The look is shared and not owned here, so the component lets go of it before it is
    // destroyed, as JUCE asks.
    ~PelloMockUp() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // The fill shows through wherever the two background pictures are transparent. The
        // pictures after them go from back to front, so a later one covers an earlier one where
        // they overlap.
        g.fillAll (juce::Colour (0xffc1d0ff));
        g.drawImageAt (picture ("pello_background"), 0, 0);
        g.drawImageAt (picture ("pello_background_markings"), 0, 0);
        draw (g, picture ("pello_orlo_logo"), "Orlo Logo");
        draw (g, picture ("pello_pentode_on"), "Pentode Indicator");
        draw (g, mStrip, "Source Strip");
        draw (g, picture ("power_amp_pp_el34"), "Power Amp Picture");
        draw (g, mPositioner.getCabinetImage(), "Cabinet Picture");
        draw (g, picture ("microphone_dynamic_57"), "Mic Picture");
        draw (g, picture ("pello_eq_guitar"), "EQ Picture");
    }

private:
    // JUCE puts a newly added child in front of its siblings, so the order of the calls is the
    // stacking order. The equaliser's veil is placed last for that reason: placed earlier, it
    // would lie behind the controls it should cover.
    void place (juce::Component& component, const char* name)
    {
        addAndMakeVisible (component);
        component.setBounds (PelloLayout::get (name));
    }

    void addButton (const char* name, const char* off, const char* on, const char* down, bool state)
    {
        auto& button = *mButtons.add (new CorvaneToggleButton (name));
        // A null name stands for "no picture" and becomes an empty image; picture() is not called
        // with it. The on picture has no such check and must be named.
        button.setImages (off != nullptr ? picture (off) : juce::Image(),
                          picture (on),
                          down != nullptr ? picture (down) : juce::Image());
        button.setToggleState (state, juce::dontSendNotification);
        place (button, name);
    }

    // Stretches the image to fill its rectangle, so a picture whose proportions differ from the
    // layout's looks distorted in the gallery. The backgrounds are drawn at their own size
    // instead.
    static void draw (juce::Graphics& g, const juce::Image& image, const char* name)
    {
        g.drawImage (image, PelloLayout::get (name).toFloat());
    }

    juce::Image mStrip;
    juce::OwnedArray<CorvaneSlider> mKnobs;
    juce::OwnedArray<CorvaneComboBox> mLists;
    juce::OwnedArray<CorvaneToggleButton> mButtons;
    MicPositioner mPositioner;
    CorvaneVUMeter mInput { 0 }, mOutput { 2 };
    HideComponent mEqVeil { juce::Colour (0xff808080), 0.5f };
};
} // namespace

TEST_F (GalleryFixture, PelloPicturesLineUpWithTheLayout)
{
    PelloMockUp factory ("pello_strip_factory");
    PelloMockUp preview ("pello_strip_user_preview");

    // Two pages with a white gap of 10 pixels between them, hence the second one's top at
    // PageHeight + 10.
    juce::Image gallery (juce::Image::RGB, PelloLayout::PageWidth, 2 * PelloLayout::PageHeight + 10, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (juce::Colours::white);
        g.drawImageAt (factory.createComponentSnapshot (factory.getLocalBounds()), 0, 0);
        g.drawImageAt (preview.createComponentSnapshot (preview.getLocalBounds()), 0, PelloLayout::PageHeight + 10);
    }

    EXPECT_TRUE (writeScreenshot (gallery, "pello-pictures-gallery.png"));
}
