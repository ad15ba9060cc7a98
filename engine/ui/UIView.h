#pragma once
// What a player would see of a UI tree: its visible texts, buttons and sliders in drawing order, and
// the lookups the runner's script and tests use to touch them by name.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Button;
class Camera2D;
class GameObject;

struct VisibleElement {
    enum class Kind { Text, Button, Slider };
    Kind kind = Kind::Text;
    std::string name;  // the object's name
    std::string path;  // from the listed root, "Root/Panel/Label"
    std::string text;  // texts: as set, markup kept; buttons: their caption; sliders: the value
    bool interactable = true;
};

class UIView {
public:
    // Active elements below `root` (root included), depth first in sibling order; a button's caption
    // texts are listed as the button, not again on their own.
    static std::vector<VisibleElement> Visible(const GameObject* root);
    // The first non-empty text (plain) that is visible under `root`, or "". With `evenIfRootHidden` the
    // root's own active flag is ignored (a screen that has just been closed).
    static std::string MainText(const GameObject* root, bool evenIfRootHidden = false);
    // What names the screen under `root`: the first visible non-empty text on an object whose name holds
    // "Title", else the first other one; never a button's caption (it names what the button does) nor a
    // text in a subtree `skip` accepts (a bar the screen shares with others). "" when there is none.
    static std::string TitleText(const GameObject* root, bool evenIfRootHidden = false,
                                 const std::function<bool(const GameObject*)>& skip = {});
    // An active button under `root` by object name or by path below root ("Panel/Button_Exit").
    static Button* FindButton(const GameObject* root, const std::string& nameOrPath);
    // Whether a touch at `screenPoint` may land on the element: it is active in the hierarchy and no
    // raycast filter on it or its ancestors refuses the point.
    static bool AcceptsTouch(const GameObject* element, glm::vec2 screenPoint = {0.0f, 0.0f},
                             const Camera2D* eventCamera = nullptr);
    // One line per element: "button Button_Exit \"Quit\"", "text Title \"Settings\"".
    static std::vector<std::string> Describe(const GameObject* root);
    static const char* KindName(VisibleElement::Kind kind);
};

}  // namespace engine
