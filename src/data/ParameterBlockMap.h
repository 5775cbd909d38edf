#pragma once

#include "DeviceModel.h"

/** Number of values in a Pello/Orlo parameter block, sent in one part. */
constexpr int PelloBlockSize = 25;
/** Number of values in an HR-310 parameter block: 61 in the first part, 9 in the second. */
constexpr int HR310BlockFirstPartSize = 61;
constexpr int HR310BlockSecondPartSize = 9;
constexpr int HR310BlockSize = HR310BlockFirstPartSize + HR310BlockSecondPartSize;
/** Number of values in one KS-640 channel block. */
constexpr int KS640BlockSize = 49;
/** Rows per KS-640 channel; channel B's rows are channel A's plus this. */
constexpr int KS640ChannelRows = 41;
/** The target of a block that goes to the edit buffer; any other goes to the preset store. */
constexpr int EditBufferBlockTarget = 100;

/** Block position -> HR310Parameters row; 0 where the position holds nothing. */
int mapHR310BlockPosition (int position);

/** Position in a channel block -> channel A row of KS640Parameters; 0 where it holds nothing. */
int mapKS640BlockPosition (int position);
