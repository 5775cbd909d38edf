#pragma once

#include <array>
#include <cstddef>

/** The pages a user can ask for besides the editor, in the order they are tested. */
enum class RequestedPage : int
{
    Memory = 0,
    Presets = 1,
    Setup = 2
};

/** Which page the user asked for: set by the View menu, the update prompts and the pages' own
    buttons (a page reaches them through its PageContext), read by the main component on every
    tick. All on the message thread. A request stays set until a menu or a page button changes
    it; the first one set, in the order memory, presets, setup, wins. */
class PageRequests
{
public:
    /** The program's one set of requests. */
    static PageRequests& get();

    void request (RequestedPage page) { mRequests[(std::size_t) page] = true; }
    void withdraw (RequestedPage page) { mRequests[(std::size_t) page] = false; }
    bool isRequested (RequestedPage page) const { return mRequests[(std::size_t) page]; }

    /** No request: the editor page. */
    void clear() { mRequests = {}; }
    /** This page and no other. */
    void requestOnly (RequestedPage page)
    {
        clear();
        request (page);
    }

private:
    std::array<bool, 3> mRequests {};
};
