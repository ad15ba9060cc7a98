#pragma once
// The DownloadUserData operation's builder (all builders live together).
#include "net/Protocols.h"
