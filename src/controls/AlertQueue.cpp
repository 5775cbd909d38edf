#include "AlertQueue.h"
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The toolkit's own modal loops turn in slices of this length.
constexpr int LoopSliceMs = 20;

struct AlertInLoop
{
    juce::Component::SafePointer<juce::Component> mBox;
    juce::String mIdentity;
    bool mShown = false; // false while it waits for its turn
};

struct QueuedMessage
{
    std::function<void()> mOpen;
    juce::String mIdentity;
};

// The alerts whose runModal is under way, the innermost last: an alert opens inside the loop
// of the one before only once that one is closed.
std::vector<AlertInLoop>& getAlerts()
{
    static std::vector<AlertInLoop> alerts;
    return alerts;
}

std::deque<QueuedMessage>& getQueue()
{
    static std::deque<QueuedMessage> queue;
    return queue;
}

// The identity of the message being opened, taken by the box it opens.
juce::String gOpeningIdentity;
bool gTurnPosted = false;

bool isOpen (const AlertInLoop& alert)
{
    return alert.mShown && alert.mBox != nullptr && alert.mBox->isCurrentlyModal (false);
}

bool isPending (const juce::String& identity)
{
    for (const auto& alert : getAlerts())
        if (alert.mIdentity == identity && (isOpen (alert) || ! alert.mShown))
            return true;

    for (const auto& message : getQueue())
        if (message.mIdentity == identity)
            return true;

    return gOpeningIdentity == identity;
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

/** Dismisses the open pop-up menus and lets their ending run before an alert opens: the menu's
    own, which brings the window that had the keyboard to the front, then what that posts (the
    menu bar leaving its menu mode, in which the mere mouse opens its menus over any alert).
    False when the program quits meanwhile. */
bool dismissMenus()
{
    while (juce::PopupMenu::dismissAllActiveMenus())
        if (! deliverPosted() || ! deliverPosted())
            return false;
    return true;
}

/** Takes a closed alert off the screen. Without a window manager the toolkit can leave its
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

void openMessage (QueuedMessage message)
{
    gOpeningIdentity = message.mIdentity;
    message.mOpen();
    gOpeningIdentity = {};
}

/** Opens the queued messages in turn, outside every alert's loop. */
void openQueued()
{
    while (getAlerts().empty() && ! getQueue().empty())
    {
        auto message = std::move (getQueue().front());
        getQueue().pop_front();
        openMessage (std::move (message));
    }
}

void postTurn()
{
    if (std::exchange (gTurnPosted, true))
        return;

    juce::MessageManager::callAsync ([]
                                     {
                                         gTurnPosted = false;
                                         openQueued(); });
}
} // namespace

int AlertQueue::runModal (juce::Component& box)
{
    auto& alerts = getAlerts();
    alerts.push_back ({ &box, std::exchange (gOpeningIdentity, {}) });
    const auto index = alerts.size() - 1;

    struct Leave
    {
        ~Leave()
        {
            getAlerts().pop_back();
            if (getAlerts().empty() && ! getQueue().empty())
                postTurn();
        }
    } leave;

    // Asked inside an open alert's loop: it opens there, but only once that one is closed.
    while (isAlertOpen())
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (LoopSliceMs))
            return 0;

    if (! dismissMenus())
        return 0;

    // A closed alert whose loop has not returned yet (this one runs inside it) leaves the screen.
    for (auto& alert : alerts)
        if (alert.mShown && alert.mBox != nullptr && alert.mBox->isVisible() && ! isOpen (alert))
            takeOffScreen (*alert.mBox);

    alerts[index].mShown = true;
    box.setVisible (true);
    box.toFront (true);

    // Opened under a pointer that does not move (the user clicked the box before at the same
    // place): the toolkit must look again at what lies under it, or the next click goes nowhere.
    juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
    const int result = box.runModalLoop();
    takeOffScreen (box);
    return result;
}

void AlertQueue::showMessage (std::function<void()> open, const juce::String& identity)
{
    if (identity.isNotEmpty() && isPending (identity))
        return;

    QueuedMessage message { std::move (open), identity };
    if (getAlerts().empty() && getQueue().empty())
    {
        openMessage (std::move (message));
        return;
    }

    getQueue().push_back (std::move (message));
    if (getAlerts().empty())
        postTurn();
}

bool AlertQueue::isAlertOpen()
{
    for (const auto& alert : getAlerts())
        if (isOpen (alert))
            return true;
    return false;
}

int AlertQueue::getQueuedCount()
{
    return (int) getQueue().size();
}
