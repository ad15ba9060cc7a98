#pragma once
// Script steps for the platform side of a run:
//   {"enter_text": "Panel/InputField", "screen": "UI_PopUp_NickNameChange", "text": "Falcon"}
//   {"sign_in_answer": "Google", "accepted": true, "userId": "g-1"}   what that service answers from now on
//   {"spend_energy": 5}   mission energy spent, as missions would (for the energy video)
//   {"pause": true}   the phone sends the game to the background
//   {"focus": true}   and brings it back
//   {"post": {"type": 1, "amount": 1500}}   the devserver queues a post for the signed-in player; waits
//                                           (up to "timeout") until the player has a user id
#include <functional>

class Script;
namespace devserver {
class DevServer;
}

void AddPlatformSteps(Script& script, std::function<devserver::DevServer*()> server);
