// Document fields of every UI type, and their registration. Kept in one file, beside the types' key
// functions, so any program that uses one UI type links all of them: templates may name any.
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform::~RectTransform() = default;
void RectTransform::Describe(FieldSet<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}

Canvas::~Canvas() = default;
void Canvas::Describe(FieldSet<Canvas>& f) { f.Field("sortingOrder", &Canvas::sortingOrder); }

CanvasScaler::~CanvasScaler() = default;
void CanvasScaler::Describe(FieldSet<CanvasScaler>& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

Camera2D::~Camera2D() = default;
void Camera2D::Describe(FieldSet<Camera2D>& f) {
    f.Field("nativeResolutionWidth", &Camera2D::nativeResolutionWidth)
        .Field("nativeResolutionHeight", &Camera2D::nativeResolutionHeight);
}

Graphic::~Graphic() = default;
void Graphic::Describe(FieldSet<Graphic>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

TextBase::~TextBase() = default;
void TextBase::Describe(FieldSet<TextBase>& f) {
    f.Base<Graphic>().Field("text", &TextBase::text).Field("font", &TextBase::font);
}

Text::~Text() = default;
void Text::Describe(FieldSet<Text>& f) {
    f.Base<TextBase>().Field("fontSize", &Text::fontSize).Field("supportRichText", &Text::supportRichText);
}

TextMesh::~TextMesh() = default;
void TextMesh::Describe(FieldSet<TextMesh>& f) {
    f.Base<TextBase>().Field("fontSize", &TextMesh::fontSize).Field("characterSize", &TextMesh::characterSize);
}

SdfText::~SdfText() = default;
void SdfText::Describe(FieldSet<SdfText>& f) { f.Base<TextBase>().Field("fontSize", &SdfText::fontSize); }

Image::~Image() = default;
void Image::Describe(FieldSet<Image>& f) {
    f.Base<Graphic>().Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}

Selectable::~Selectable() = default;
void Selectable::Describe(FieldSet<Selectable>& f) { f.Field("interactable", &Selectable::interactable); }

Button::~Button() = default;
void Button::Describe(FieldSet<Button>& f) { f.Base<Selectable>(); }

Slider::~Slider() = default;
void Slider::Describe(FieldSet<Slider>& f) {
    f.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RectTransform)
ENGINE_REGISTER_COMPONENT(engine::Canvas)
ENGINE_REGISTER_COMPONENT(engine::CanvasScaler)
ENGINE_REGISTER_COMPONENT(engine::Camera2D)
ENGINE_REGISTER_COMPONENT(engine::Text)
ENGINE_REGISTER_COMPONENT(engine::TextMesh)
ENGINE_REGISTER_COMPONENT(engine::SdfText)
ENGINE_REGISTER_COMPONENT(engine::Image)
ENGINE_REGISTER_COMPONENT(engine::Button)
ENGINE_REGISTER_COMPONENT(engine::Slider)
