#pragma once
// The GetServerBalanceData operation's builder (all builders live together).
#include "net/Protocols.h"
