#pragma once
// Writes the stage scenes from the stage table: data/stages/template.json is the scene every stage shares,
// and each other data/stages/<Stage>.json is one row, the values of the stage of that name:
//
//   {"chapter": 0, "missionType": 0, "level": 1,
//    "actors": [{"template": "InGame/Actors/Citizen", "name": "Citizen_01", "position": [-8, 0, 70]}, ...],
//    "objects": [...]}   // optional
//
// In the template a string "$key" stands for the row's value of that key; "$name" is the stage's name and
// "$personList" the references to every actor, in order ({"ref": "Actors/<name>"}; an actor placed without a
// name is named by its template's root). A row's "objects" are scene objects added after the template's;
// one named like a template object takes that object's place.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace stagegen {

struct Stage {
    std::string name;
    nlohmann::ordered_json document;
};

// Every stage of `dataDir`'s table; false with a message naming the file and the fault (a row that is not
// an object, a missing or unknown key, an actor template that cannot be read, a stage that data/scenes also
// writes by hand).
bool BuildStages(const std::string& dataDir, std::vector<Stage>& out, std::string* error);

// The table's scenes written to `outDir` as <Stage>.json, each rewritten only when it changed, and every
// Mission_*.json there that no row makes (and data/scenes does not hold) removed; false with a message on a
// fault (nothing is written then).
bool Generate(const std::string& dataDir, const std::string& outDir, std::string* error);

}  // namespace stagegen
