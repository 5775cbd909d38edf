#include "AlertQueue.h"
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The toolkit's own modal loops turn in slices of this length.
constexpr int LoopSliceMs = 20;

/** Where a question's answer goes: its caller waits until it is given. */
struct Answer
{
    bool mGiven = false;
    int mResult = 0;
};

/** A box asked for that has not opened yet. */
struct Turn
{
    // A question: its box, shown by whichever loop turns when its turn comes.
    juce::Component::SafePointer<juce::Component> mBox;
    std::shared_ptr<Answer> mAnswer;
    // A message: what opens it.
    std::function<void()> mOpen;
    juce::String mIdentity;
};

struct OpenBox
{
    juce::Component::SafePointer<juce::Component> mBox;
    juce::String mIdentity;
    bool mShown = false; // false while the menus are dismissed before it
};

// In the order asked.
std::deque<Turn>& getWaiting()
{
    static std::deque<Turn> waiting;
    return waiting;
}

// The boxes that have been opened; a box with a loop is forgotten when its loop returns, one
// without when it has left its modal state.
std::vector<OpenBox>& getOpenBoxes()
{
    static std::vector<OpenBox> boxes;
    return boxes;
}

// Set while a message's turn opens it: the box it shows opens at once, with its identity.
bool gMessageInTurn = false;
juce::String gOpeningIdentity;
bool gTurnPosted = false;

bool isOpen (const OpenBox& box)
{
    return ! box.mShown || (box.mBox != nullptr && box.mBox->isCurrentlyModal (false));
}

bool isPending (const juce::String& identity)
{
    for (const auto& box : getOpenBoxes())
        if (box.mIdentity == identity && isOpen (box))
            return true;

    for (const auto& turn : getWaiting())
        if (turn.mIdentity == identity)
            return true;

    return gOpeningIdentity == identity;
}

/** Forgets the box, and the boxes deleted since they opened. */
void forget (const juce::Component* box)
{
    auto& boxes = getOpenBoxes();
    boxes.erase (std::remove_if (boxes.begin(), boxes.end(), [box] (const OpenBox& open)
                                 { return open.mBox == box || open.mBox == nullptr; }),
                 boxes.end());
}

/** Turns the message loop until everything posted so far has run; false when the program
    quits meanwhile. */
bool deliverPosted()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { *delivered = true; });
    while (! *delivered)
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (LoopSliceMs))
            return false;
    return true;
}

/** Dismisses the open pop-up menus and lets their ending run before a box opens: the menu's
    own, which brings the window that had the keyboard to the front, then what that posts (the
    menu bar leaving its menu mode, in which the mere mouse opens its menus over any box).
    False when the program quits meanwhile. */
bool dismissMenus()
{
    while (juce::PopupMenu::dismissAllActiveMenus())
        if (! deliverPosted() || ! deliverPosted())
            return false;
    return true;
}

/** Takes a closed box off the screen. Without a window manager the toolkit can leave its
    pixels on the windows under it, where it looks still open and its button takes no click:
    each of them paints afresh. */
void takeOffScreen (juce::Component& box)
{
    const auto area = box.getScreenBounds();
    box.setVisible (false);

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != &box && window->isVisible() && window->getScreenBounds().intersects (area))
            window->repaint();
}

bool takeTurn();

/** Lets the boxes that waited take their turn, once the message loop runs again. */
void postTurn()
{
    if (getWaiting().empty() || std::exchange (gTurnPosted, true))
        return;

    juce::MessageManager::callAsync ([]
                                     {
                                         gTurnPosted = false;
                                         while (takeTurn())
                                         {
                                         } });
}

/** Notes the box as opening, so that no other one opens meanwhile, and clears the way for it:
    the menus go, and a closed box whose loop has not returned yet (this one opens inside it)
    leaves the screen. False, and the box forgotten, when the program quit or the box went
    meanwhile. */
bool prepareToShow (juce::Component& box, const juce::String& identity)
{
    forget (nullptr);
    getOpenBoxes().push_back ({ &box, identity });

    juce::Component::SafePointer<juce::Component> alive (&box);
    if (! dismissMenus() || alive == nullptr)
    {
        forget (alive.getComponent());
        return false;
    }

    for (auto& open : getOpenBoxes())
    {
        if (open.mBox == &box)
            open.mShown = true;
        else if (open.mShown && open.mBox != nullptr && open.mBox->isVisible() && ! isOpen (open))
            takeOffScreen (*open.mBox);
    }

    // The menu whose item asked for the box has just closed, and without a window manager its
    // pixels can stay on the windows under it: they paint afresh.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != &box && window->isVisible())
            window->repaint();
    return true;
}

/** Opened under a pointer that does not move (the user clicked a box before at the same place):
    the toolkit must look again at what lies under it, or the next click goes nowhere. */
void lookUnderThePointer()
{
    juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
}

int showWithLoop (juce::Component& box, const juce::String& identity)
{
    if (! prepareToShow (box, identity))
        return 0;

    box.setVisible (true);
    box.toFront (true);
    lookUnderThePointer();
    const int result = box.runModalLoop();

    forget (&box);
    takeOffScreen (box);
    postTurn();
    return result;
}

/** Keeps the keyboard in the open box without a loop of its own. That box is a component in a
    window, and the window hands its keyboard to the component that had it last when it comes
    back to the front (after an alert over it closed, for one): keys typed then would go to a
    control under the box, which cannot take them, instead of the box. */
class KeyboardKeeper : private juce::FocusChangeListener
{
public:
    static void keep (juce::Component& box)
    {
        auto& keeper = get();
        keeper.mBox = &box;
        juce::Desktop::getInstance().addFocusChangeListener (&keeper);
    }

    static void release (const juce::Component* box)
    {
        auto& keeper = get();
        if (keeper.mBox != box && keeper.mBox != nullptr)
            return;

        keeper.mBox = nullptr;
        juce::Desktop::getInstance().removeFocusChangeListener (&keeper);
    }

private:
    static KeyboardKeeper& get()
    {
        static KeyboardKeeper keeper;
        return keeper;
    }

    void globalFocusChanged (juce::Component* focused) override
    {
        // Only a keyboard this program has, and that a box covers, is taken back.
        auto* box = mBox.getComponent();
        if (box != nullptr && focused != nullptr && box->isCurrentlyModal (true) && box->isShowing()
            && focused != box && ! box->isParentOf (focused) && focused->isCurrentlyBlockedByAnotherModalComponent())
            box->grabKeyboardFocus();
    }

    juce::Component::SafePointer<juce::Component> mBox;
};

void showWithoutLoopNow (juce::Component& box)
{
    if (! prepareToShow (box, std::exchange (gOpeningIdentity, {})))
        return;

    juce::Component::SafePointer<juce::Component> safe (&box);
    box.setVisible (true);
    box.enterModalState (true, juce::ModalCallbackFunction::create ([safe] (int)
                                                                    {
                                                                        KeyboardKeeper::release (safe.getComponent());
                                                                        forget (safe.getComponent());
                                                                        postTurn(); }));
    box.toFront (true);
    KeyboardKeeper::keep (box);
    lookUnderThePointer();
}

/** Opens the box whose turn it is, when no box is open; true when one was opened (a box with a
    loop has been closed again by then). */
bool takeTurn()
{
    auto& waiting = getWaiting();
    if (waiting.empty() || AlertQueue::isAlertOpen())
        return false;

    auto turn = std::move (waiting.front());
    waiting.pop_front();

    if (turn.mAnswer != nullptr)
    {
        turn.mAnswer->mResult = turn.mBox != nullptr ? showWithLoop (*turn.mBox, {}) : 0;
        turn.mAnswer->mGiven = true;
        return true;
    }

    gMessageInTurn = true;
    gOpeningIdentity = turn.mIdentity;
    turn.mOpen();
    gMessageInTurn = false;
    gOpeningIdentity = {};
    return true;
}
} // namespace

int AlertQueue::runModal (juce::Component& box)
{
    // The box of a message whose turn it is.
    if (std::exchange (gMessageInTurn, false))
        return showWithLoop (box, std::exchange (gOpeningIdentity, {}));

    auto answer = std::make_shared<Answer>();
    getWaiting().push_back ({ &box, answer, {}, {} });

    while (! answer->mGiven)
    {
        if (takeTurn())
            continue;

        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (LoopSliceMs))
        {
            auto& waiting = getWaiting();
            waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [&answer] (const Turn& turn)
                                           { return turn.mAnswer == answer; }),
                           waiting.end());
            return 0;
        }
    }

    return answer->mResult;
}

void AlertQueue::showMessage (std::function<void()> open, const juce::String& identity)
{
    if (identity.isNotEmpty() && isPending (identity))
        return;

    getWaiting().push_back ({ {}, {}, std::move (open), identity });

    // Nothing open and nothing asked for before it: it opens now.
    if (getWaiting().size() == 1 && ! isAlertOpen())
        takeTurn();
    else
        postTurn();
}

void AlertQueue::showWithoutLoop (juce::Component& box)
{
    showMessage ([box = juce::Component::SafePointer<juce::Component> (&box)]
                 {
                     gMessageInTurn = false;
                     if (box != nullptr)
                         showWithoutLoopNow (*box); });
}

bool AlertQueue::isAlertOpen()
{
    const auto& boxes = getOpenBoxes();
    return std::any_of (boxes.begin(), boxes.end(), isOpen);
}

int AlertQueue::getQueuedCount()
{
    return (int) getWaiting().size();
}
