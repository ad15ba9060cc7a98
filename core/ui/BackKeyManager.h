#pragma once
// The phone's back key: a stack of the screens in the order they were shown; a press closes the top
// screen when it is one the back key may close, and does the main screen's and wardrobe's own steps.
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class UIPopUpManager;

struct Data_BackKeyManager {
    std::string location;
    std::string popupName;
    engine::Ref<engine::GameObject> go;
};

class BackKeyManager : public engine::Component {
public:
    ~BackKeyManager() override;
    static void Describe(engine::FieldSet<BackKeyManager>& f);

    void Start() override;

    // Pushes an entry; called by the screen registry on every show. With `at` the entry goes in at that
    // place instead, beneath the screens its own shown event opened over it.
    void AddList(const std::string& location, const std::string& popupName, engine::GameObject* go,
                 size_t at = static_cast<size_t>(-1));
    // One press of the back key.
    void BackKeyProcess();
    // True for a screen the back key closes by name; the main screen's and the wardrobe's own steps
    // run here and give false.
    bool IsClose(const Data_BackKeyManager& data);

    // Entries are dropped only when a press meets them dead on top.
    std::vector<Data_BackKeyManager> popupList;

    // Most passes one press makes over dead entries.
    static constexpr int kMaxPasses = 100;

private:
    UIPopUpManager* Registry() const;
};
