/*
 * Reads an object tree the way a player sees it: which buttons, sliders and texts show, which text
 * is the main one or the title, and which button has a given name. Each call walks the live tree
 * and keeps nothing. Describe formats what Visible gathers through Collect, while AcceptsTouch
 * gives UIRaycast the verdict of the raycast filters.
 */
#include "engine/ui/UIView.h"

#include <sstream>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Built from the element upwards with the root's own name included, such as Menu/Panel/Play for
// root Menu.
std::string PathBelow(const GameObject* root, const GameObject* go) {
    std::string path = go->Name();
    const Transform* t = &go->GetTransform();
    while (t->GetGameObject() != root && t->Parent()) {
        t = t->Parent();
        path = t->GetGameObject()->Name() + "/" + path;
    }
    return path;
}

// Default stream formatting keeps six significant digits and drops trailing zeros, so 0.5 gives
// 0.5 and 1 gives 1.
std::string FormatValue(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Lists a parent before its children. ActiveSelf is enough here, because Visible has checked the
// root's ancestors and an inactive object ends its branch.
void Collect(const GameObject* root, const GameObject* go, bool insideButton, std::vector<VisibleElement>& out) {
    if (!go->ActiveSelf()) return;
    bool isButton = false;
    if (const auto* b = go->GetComponent<Button>(); b && b->Enabled()) {
        out.push_back({VisibleElement::Kind::Button, go->Name(), PathBelow(root, go), b->Label(), b->AcceptsTouch()});
        isButton = true;
    } else if (const auto* s = go->GetComponent<Slider>(); s && s->Enabled()) {
        out.push_back({VisibleElement::Kind::Slider, go->Name(), PathBelow(root, go), FormatValue(s->Value()),
                       s->AcceptsTouch()});
    }
    // Text on or under an enabled button is not listed separately, since the button's entry
    // carries a label; nested buttons and sliders still are.
    if (!insideButton && !isButton)
        for (const TextBase* t : go->GetComponents<TextBase>())
            if (t->Enabled() && !t->text.empty()) {
                // The text goes in with its markup, and the first enabled non-empty one stands for
                // the object.
                out.push_back({VisibleElement::Kind::Text, go->Name(), PathBelow(root, go), t->text, false});
                break;
            }
    for (const Transform* child : go->GetTransform().Children())
        Collect(root, child->GetGameObject(), insideButton || isButton, out);
}

}  // namespace

std::vector<VisibleElement> UIView::Visible(const GameObject* root) {
    std::vector<VisibleElement> out;
    if (root && root->ActiveInHierarchy()) Collect(root, root, false, out);
    return out;
}

std::string UIView::MainText(const GameObject* root, bool evenIfRootHidden) {
    if (!root) return "";
    if (!evenIfRootHidden && !root->ActiveInHierarchy()) return "";
    std::string found;
    root->Walk([&](GameObject* go) {
        if (!found.empty()) return false;
        // The root is exempt so that evenIfRootHidden can read a hidden panel; hidden descendants
        // are still passed over.
        if (go != root && !go->ActiveSelf()) return false;
        for (const TextBase* t : go->GetComponents<TextBase>())
            if (t->Enabled()) {
                std::string plain = t->PlainText();
                // Text made up of tags alone strips to nothing, and the search goes on.
                if (!plain.empty()) {
                    found = std::move(plain);
                    return false;
                }
            }
        return true;
    });
    return found;
}

std::string UIView::TitleText(const GameObject* root, bool evenIfRootHidden,
                              const std::function<bool(const GameObject*)>& skip) {
    if (!root) return "";
    if (!evenIfRootHidden && !root->ActiveInHierarchy()) return "";
    std::string titled, first;
    // Takes the first text on an object with "Title" in its name, else the first text met. If Body
    // says Hello and a later TitleLabel says Shop, the result is Shop; without TitleLabel it is
    // Hello.
    root->Walk([&](GameObject* go) {
        if (!titled.empty()) return false;
        if (go != root && !go->ActiveSelf()) return false;
        if (go != root && skip && skip(go)) return false;
        // Leaves out an enabled button's own text, so its caption cannot pass for the title.
        if (const auto* b = go->GetComponent<Button>(); b && b->Enabled()) return false;
        for (const TextBase* t : go->GetComponents<TextBase>()) {
            if (!t->Enabled()) continue;
            std::string plain = t->PlainText();
            if (plain.empty()) continue;
            if (go->Name().find("Title") != std::string::npos) titled = std::move(plain);
            else if (first.empty()) first = std::move(plain);
            break;
        }
        return true;
    });
    return titled.empty() ? first : titled;
}

Button* UIView::FindButton(const GameObject* root, const std::string& nameOrPath) {
    if (!root || nameOrPath.empty()) return nullptr;
    // A slash makes it a path from the root. A plain name returns the first match, so buttons
    // sharing a name need the path to be told apart.
    if (nameOrPath.find('/') != std::string::npos) {
        const Transform* t = root->GetTransform().Find(nameOrPath);
        Button* b = t ? t->GetGameObject()->GetComponent<Button>() : nullptr;
        return b && t->GetGameObject()->ActiveInHierarchy() ? b : nullptr;
    }
    for (Button* b : root->GetComponentsInChildren<Button>())
        if (b->GetGameObject()->Name() == nameOrPath) return b;
    return nullptr;
}

bool UIView::AcceptsTouch(const GameObject* element, glm::vec2 screenPoint, const Camera2D* eventCamera) {
    if (!element || !element->ActiveInHierarchy() || element->IsDestroying()) return false;
    // Filters on the element and on each ancestor are asked, and one refusal is enough.
    for (const Transform* t = &element->GetTransform(); t; t = t->Parent())
        for (const RaycastFilter* f : t->GetGameObject()->GetComponents<RaycastFilter>()) {
            // The enabled state belongs to Component, hence the cast; a filter that is not a
            // component is asked regardless.
            const auto* c = dynamic_cast<const Component*>(f);
            if (c && !c->Enabled()) continue;
            if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
    return true;
}

const char* UIView::KindName(VisibleElement::Kind kind) {
    switch (kind) {
        case VisibleElement::Kind::Button: return "button";
        case VisibleElement::Kind::Slider: return "slider";
        default: return "text";
    }
}

std::vector<std::string> UIView::Describe(const GameObject* root) {
    std::vector<std::string> lines;
    for (const VisibleElement& e : Visible(root)) {
        std::string line = std::string(KindName(e.kind)) + " " + e.path + " \"" + e.text + "\"";
        // A button that takes no touch reads: button Menu/Play "Play" (disabled). Texts are left
        // unmarked because Collect stores them all as not interactable.
        if (e.kind != VisibleElement::Kind::Text && !e.interactable) line += " (disabled)";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace engine
