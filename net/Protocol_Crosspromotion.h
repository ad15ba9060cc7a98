#pragma once
// The Crosspromotion operation's builder (all builders live together).
#include "net/Protocols.h"
