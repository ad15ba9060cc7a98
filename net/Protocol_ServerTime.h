#pragma once
// The ServerTime operation's builder (all builders live together).
#include "net/Protocols.h"
