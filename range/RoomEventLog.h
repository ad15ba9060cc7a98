#pragma once
// Writes the `room` event for what the player's room connection does (connected, created, joined,
// player_entered, player_left, left, disconnected), from one listener on the shared room client, so a
// notice is logged once however many components hear it. Main thread.
#include <string>

class RoomEventLog {
public:
    // Puts the listener on the shared client (again after an engine reset); repeated calls add nothing.
    static void Attach();
    // A `room` event for a step the client took without a notice (a refused connect).
    static void Emit(const std::string& action, const std::string& cause);
};
