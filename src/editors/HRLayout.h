#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where everything of the HR-310 page sits, in page pixels (950 x 419). The background and
    the section pictures (scripts/pictures/families/hr_page.py) are drawn around these places;
    a moved control is a change here and there. The side click zones and frames are the
    device's own and must not move. */
namespace HRLayout
{
using Box = juce::Rectangle<int>;

inline const Box page { 0, 0, 950, 419 };
constexpr int topBandHeight = 52;

// Top band: presets, compare, mute, pages and folders
inline const Box presetTarget { 200, 8, 56, 13 };
inline const Box saveButton { 200, 29, 56, 13 };
inline const Box presetCombo { 264, 8, 226, 20 };
inline const Box presetFolderButton { 494, 12, 20, 11 };
inline const Box compareButton { 528, 10, 109, 33 };
inline const Box muteButton { 650, 19, 22, 15 };
inline const Box presetsPageButton { 700, 8, 55, 12 };
inline const Box memoryPageButton { 760, 8, 55, 12 };
inline const Box setupPageButton { 820, 8, 55, 12 };
inline const Box userFolderButton { 287, 324, 20, 11 };

// Levels: the 90 x 277 plate on the left
inline const Box levelsPlate { 8, 60, 90, 277 };
inline const Box inputVolume { 9, 80, 44, 54 };
inline const Box outputVolume { 53, 80, 44, 54 };
inline const Box inputMeter { 17, 142, 28, 108 };
inline const Box outputMeter { 61, 142, 28, 108 };
inline const Box dryWet { 31, 272, 44, 54 };

// Power amp
inline const Box powerAmpColumn { 104, 60, 142, 282 };
inline const Box powerAmpSwitch { 112, 68, 18, 11 };
inline const Box powerAmpPrevious { 108, 88, 12, 18 };
inline const Box powerAmpModels { 122, 88, 108, 18 };
inline const Box powerAmpNext { 232, 88, 12, 18 };
inline const Box powerAmpPicture { 160, 114, 57, 36 };
inline const Box powerAmpCatcher { 150, 110, 80, 44 };
inline const Box characterSwitch { 114, 120, 9, 23 };
inline const Box characterPicture { 127, 118, 22, 27 };
inline const Box powerAmpVolume { 116, 168, 44, 54 };
inline const Box powerAmpPresence { 186, 168, 44, 54 };
inline const Box powerAmpDepth { 151, 236, 44, 54 };
inline const Box powerAmpVeil { 104, 84, 142, 222 };

// Cabinet and microphone: the source panel, then the stage with the lists and the positioner
inline const Box sourcePanel { 250, 60, 95, 282 };
inline const Box guitarSource { 258, 70, 28, 8 };
inline const Box bassSource { 290, 70, 22, 8 };
inline const Box userSource { 316, 70, 22, 8 };
inline const Box cabinetPicture { 267, 98, 61, 72 };
inline const Box userImpulsePicture { 271, 104, 53, 60 };
inline const Box cabinetCatcher { 258, 94, 79, 82 };
inline const Box microphonePicture { 266, 212, 62, 70 };
inline const Box microphoneCatcher { 258, 208, 79, 80 };

inline const Box stagePlate { 346, 54, 300, 311 };
inline const Box cabinetPrevious { 354, 62, 12, 18 };
inline const Box cabinetList { 368, 62, 200, 18 };
inline const Box cabinetNext { 570, 62, 12, 18 };
inline const Box micPrevious { 354, 84, 12, 18 };
inline const Box micList { 368, 84, 200, 18 };
inline const Box micNext { 570, 84, 12, 18 };
inline const Box micPositioner { 365, 108, 262, 171 };

// The mixing row under the positioner, and the reach of its veil
inline const Box distance { 378, 292, 44, 54 };
inline const Box centre { 428, 292, 44, 54 };
inline const Box frontBackSwitch { 482, 304, 9, 23 };
inline const Box selvo { 500, 292, 44, 54 };
inline const Box overload { 550, 292, 44, 54 };
inline const Box mixingSwitch { 614, 306, 18, 11 };
inline const Box mixingVeilFour { 374, 288, 174, 62 }; // Distance to Selvo
inline const Box mixingVeilFive { 374, 288, 224, 62 }; // and Overload
inline const Box mixingVeilOverload { 548, 288, 50, 62 };

// Effects: low cut and equaliser above, exciter and compressor below
inline const Box lowCutPlate { 652, 56, 52, 150 };
inline const Box lowCutSwitch { 669, 64, 18, 11 };
inline const Box lowCutFrequency { 656, 96, 44, 54 };
inline const Box lowCutVeil { 652, 82, 52, 124 };

inline const Box eqPicture { 708, 56, 236, 150 };
inline const Box eqSwitch { 716, 66, 18, 11 };
inline const Box eqModeSwitch { 904, 67, 23, 9 };
inline const Box eqGain1 { 712, 96, 44, 54 };
constexpr int eqGainStep = 46;
inline const Box eqVeil { 708, 82, 236, 124 };

inline const Box exciterPlate { 652, 210, 52, 150 };
inline const Box exciterSwitch { 669, 218, 18, 11 };
inline const Box exciterGain { 656, 236, 44, 54 };
inline const Box exciterFrequency { 656, 294, 44, 54 };
inline const Box exciterVeil { 652, 234, 52, 126 };

inline const Box compressorPlate { 708, 210, 236, 150 };
inline const Box compressorSwitch { 716, 218, 18, 11 };
inline const Box threshold { 716, 236, 44, 54 };
inline const Box ratio { 766, 236, 44, 54 };
inline const Box attack { 816, 236, 44, 54 };
inline const Box release { 716, 294, 44, 54 };
inline const Box makeUp { 766, 294, 44, 54 };
inline const Box gainReductionMeter { 900, 236, 14, 105 };
inline const Box compressorVeil { 708, 234, 236, 126 };

// Bottom strip, a well in the panel: the two sides, the balance between them, the effects
// switches
inline const Box sideFrameA { 127, 366, 189, 36 };
inline const Box sideFrameB { 633, 366, 189, 36 };
inline const Box sideZoneA { 128, 367, 188, 35 }; // 128..315 x 367..401
inline const Box sideZoneB { 633, 367, 188, 35 }; // 633..820 x 367..401
inline const Box cabLabelA { 140, 370, 166, 13 };
inline const Box micLabelA { 140, 385, 166, 13 };
inline const Box cabLabelB { 646, 370, 166, 13 };
inline const Box micLabelB { 646, 385, 166, 13 };
inline const Box balance { 453, 362, 44, 54 };
inline const Box effectsSwitch { 836, 384, 18, 11 };
inline const Box spatialSwitch { 866, 384, 18, 11 };
inline const Box effectsVeil { 652, 56, 292, 304 };
inline const Box spatialVeil { 856, 368, 36, 44 };

// Drawing scales of the shared pictures
constexpr float powerAmpScale = 0.35f;
constexpr float cabinetScale = 0.8f;
constexpr float microphoneScale = 0.7f;

/** The i-th equaliser gain knob, 0..4. */
inline Box eqGain (int index) { return eqGain1.translated (index * eqGainStep, 0); }
} // namespace HRLayout
