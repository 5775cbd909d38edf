/*
 * Holds the one shared set of requests, created on first use.
 */
#include "PageRequests.h"

PageRequests& PageRequests::get()
{
    static PageRequests requests;
    return requests;
}
