#pragma once
// The GameRank operation's builder (all builders live together).
#include "net/Protocols.h"
