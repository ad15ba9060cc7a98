#pragma once
// The Post operation's builder (all builders live together).
#include "net/Protocols.h"
