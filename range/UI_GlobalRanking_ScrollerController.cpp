/*
 * Fills the rows of a scrolling ranking list and keeps a copy of the player's own row pinned at
 * the list's edge while the real row is out of view. The controller's SetView stores the rows,
 * gives each the height of its template and reloads the list, which then asks the controller for
 * the count, sizes and cells through the forwarding source. Cells write band rewards, rank, name
 * and score into whichever widgets their template has. The pin follows the list's scroll event and
 * shares the row index with the stored rows, so both must come from the same SetView call.
 * Disabling the controller removes the pin, and the next SetView that has an own row builds it
 * again.
 */
#include "range/UI_GlobalRanking_ScrollerController.h"
#include "range/ForwardingListSource.h"

#include <cmath>

#include "armory/UI_ArmoryMenu_2.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Row = UI_GlobalRanking_ScrollerCellData;

namespace {
// Lets the SetData overloads write every text without knowing which ones a template has; a missing
// widget is skipped.
void Put(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->SetText(value);
}
// Yields 0 for a null component or one without a RectTransform, so a row whose template is missing
// takes no space in the list.
float HeightOf(const engine::Component* c) {
    const auto* rect = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta.y : 0;
}
std::string Percent(float rate) { return std::to_string(static_cast<int>(std::lround(rate * 100))) + "%"; }
}  // namespace

UI_GlobalRanking_ScrollerCellView::~UI_GlobalRanking_ScrollerCellView() = default;

// Every reference is optional because the four row kinds share this class and a template need not
// carry all the widgets. Code that uses one of these fields must therefore test it first.
void UI_GlobalRanking_ScrollerCellView::Describe(engine::FieldSet<UI_GlobalRanking_ScrollerCellView>& f) {
    f.Base<engine::ListCellView>()
        .Field("_rankingText", &UI_GlobalRanking_ScrollerCellView::_rankingText, engine::kOptional)
        .Field("_reward_diamond", &UI_GlobalRanking_ScrollerCellView::_reward_diamond, engine::kOptional)
        .Field("_reward_battleCoin", &UI_GlobalRanking_ScrollerCellView::_reward_battleCoin, engine::kOptional)
        .Field("_reward_alreadyOwnedWeapon", &UI_GlobalRanking_ScrollerCellView::_reward_alreadyOwnedWeapon, engine::kOptional)
        .Field("_rankText", &UI_GlobalRanking_ScrollerCellView::_rankText, engine::kOptional)
        .Field("_nicknameText", &UI_GlobalRanking_ScrollerCellView::_nicknameText, engine::kOptional)
        .Field("_scoreText", &UI_GlobalRanking_ScrollerCellView::_scoreText, engine::kOptional)
        .Field("weaponImage", &UI_GlobalRanking_ScrollerCellView::weaponImage, engine::kOptional)
        .Field("weaponButton", &UI_GlobalRanking_ScrollerCellView::weaponButton, engine::kOptional);
}

void UI_GlobalRanking_ScrollerCellView::Awake() {
    if (weaponButton)
        if (auto* b = weaponButton->GetComponent<engine::Button>()) b->onClick.AddListener([this] { Click_Button_Weapon(); });
}

// Three forms. A RankID below 3 shows RankMin alone. Otherwise a nonzero RankMin gives a range
// whose upper end is exclusive, so RankMin 11 and RankMax 51 read "11 ~ 50". A RankMin of 0 means
// the band is defined by rates, so 0.1 and 0.3 read "10% ~ 30%".
std::string UI_GlobalRanking_ScrollerCellView::RangeText(const UI_GlobalRanking_RankingGroup& band) {
    if (band.RankID < 3) return std::to_string(band.RankMin);
    if (band.RankMin != 0) return std::to_string(band.RankMin) + " ~ " + std::to_string(band.RankMax - 1);
    return Percent(band.RankRateMin) + " ~ " + Percent(band.RankRateMax);
}

// The nickname is written last on purpose of order: it replaces the nickName that the ranking
// entry has just put into the same text. Band and entry are optional, and an absent one leaves its
// texts as they were.
UI_GlobalRanking_ScrollerCellView* UI_GlobalRanking_ScrollerCellView::SetData(const Row& row) {
    if (row.RankingGroup) SetData(*row.RankingGroup);
    if (row.GameRankData) SetData(*row.GameRankData);
    SetData(row.Nickname);
    return this;
}

void UI_GlobalRanking_ScrollerCellView::SetData(const UI_GlobalRanking_RankingGroup& band) {
    Put(_rankingText, RangeText(band));
    // Only bands with a RankID below 3 show a weapon. The key kept here is what a later click on
    // the weapon button opens.
    if (band.RankID < 3 && !band.RankReward_Gun.empty()) {
        _reward_weaponKey = band.RankReward_Gun;
        MainCore* core = MainCore::Instance();
        // Without a core or user data the owned marker is switched off, the same as for a weapon
        // not bought.
        if (_reward_alreadyOwnedWeapon)
            _reward_alreadyOwnedWeapon->SetActive(core && core->userSecureDataManager &&
                                                  core->userSecureDataManager->IsBuyWeapon(band.RankReward_Gun));
        GameAssetBundleManager* bundles = core ? core->gameAssetBundleManager : nullptr;
        const auto picture = bundles ? bundles->GetWeaponPrefab_NoInstantiate_ForImage(band.RankReward_Gun) : std::nullopt;
        if (picture && weaponImage) {
            weaponImage->sprite = picture->name;
            weaponImage->color = {1, 1, 1, 1};
        } else if (!picture && bundles) {
            // The picture is not available yet, so the cell waits for a download. The callback
            // copies the key because the band is only borrowed for this call.
            GameUtils::Log("UI_GlobalRanking weaponkey is null : " + band.RankReward_Gun);
            // Runs once, when the next menu-weapon download completes; a cell gone by then is left alone.
            bundles->OnDownloading_Weapon_ForUI_Complete_Multi.push_back(
                [self = engine::Ref<UI_GlobalRanking_ScrollerCellView>(this), key = band.RankReward_Gun] {
                    GameUtils::Log("UI_GlobalRanking weaponkey : " + key);
                    // The core and its bundle manager are looked up again instead of captured,
                    // since either may be gone when the download completes.
                    MainCore* c = MainCore::Instance();
                    if (!self || !self->weaponImage || !c || !c->gameAssetBundleManager) return;
                    const auto loaded = c->gameAssetBundleManager->GetWeaponPrefab_NoInstantiate_ForImage(key);
                    if (loaded && !self->weaponImage->sprite.empty()) {
                        self->weaponImage->sprite = loaded->name;
                        self->weaponImage->color = {1, 1, 1, 1};
                    }
                });
        }
    }
    Put(_reward_battleCoin, std::to_string(band.RankReward_BattleCoin));
    Put(_reward_diamond, std::to_string(band.RankReward_Diamond));
}

void UI_GlobalRanking_ScrollerCellView::SetData(const GameRankData_Item_v5& entry) {
    Put(_rankText, entry.rank);
    Put(_nicknameText, entry.nickName);
    Put(_scoreText, entry.score);
}

void UI_GlobalRanking_ScrollerCellView::SetData(const std::string& nickname) { Put(_nicknameText, nickname); }

// Does nothing until a band with a weapon has set the key. The armory is opened first, then
// switched to the weapon's type, and only then told which weapon to select.
void UI_GlobalRanking_ScrollerCellView::Click_Button_Weapon() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->uiPopUpManager || _reward_weaponKey.empty()) return;
    auto* armory = core->uiPopUpManager->ShowAndGet<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
    if (!armory) return;
    static const std::pair<const char*, GameDefine::GunType> kTypes[] = {
        {"SniperRifle", GameDefine::GunType::SniperRifle}, {"AssaultRifle", GameDefine::GunType::AssaultRifle},
        {"ShotGun", GameDefine::GunType::ShotGun},         {"Pistol", GameDefine::GunType::Pistol},
        {"Special", GameDefine::GunType::Special}};
    // The type is found by substring, and the first match in table order wins: a key containing
    // "Pistol" selects Pistol. A key matching no name leaves the armory's type unchanged.
    for (const auto& [name, type] : kTypes)
        if (_reward_weaponKey.find(name) != std::string::npos) {
            armory->SetGunType(type);
            break;
        }
    if (armory->ui_ArmoryMenu_2_BottomScroll) armory->ui_ArmoryMenu_2_BottomScroll->SetTap_Weapon(_reward_weaponKey);
    armory->From_GrobalRanking();
}

// The previous copy is destroyed before the null checks, so passing a null item or view also
// clears the pin. The new copy goes under the list's parent, beside the list, and falls back to
// the list's own transform when there is no parent.
void UI_FixableScrollRect::AttachItem(engine::GameObject* item, engine::ListView* view) {
    ScrollRect = engine::Ref<engine::ListView>(view);
    if (fixableItem) engine::GameObject::Destroy(fixableItem.Get());
    fixableItem = {};
    if (!item || !view) return;
    engine::Transform* parent = view->GetTransform().Parent();
    engine::GameObject* copy = engine::Resources::Instantiate(item, parent ? parent : &view->GetTransform());
    if (!copy) return;
    copy->SetName("Pinned_" + item->Name());
    copy->SetActive(true);
    copy->GetTransform().SetAsLastSibling();  // drawn over the list
    fixableItem = engine::Ref<engine::GameObject>(copy);
    place_ = Place::Bottom;
}

void UI_FixableScrollRect::SetFixableItem(engine::GameObject* item, engine::ListView* view, int dataIndex) {
    AttachItem(item, view);
    dataIndex_ = dataIndex;
    // Dropping the token first silences the listener of an earlier call, even when the new view is
    // null.
    listening_.reset();
    if (!view) return;
    listening_ = std::make_shared<bool>(true);
    // Listeners are not removed from the list. Each holds a weak reference to the token instead,
    // and once that expires the call returns before touching this object.
    view->onScrolled.AddListener([this, alive = std::weak_ptr<bool>(listening_)](float position) {
        if (alive.lock()) ScrollValueChanged(position);
    });
    // Places the pin at once instead of waiting for the first scroll.
    ScrollValueChanged(view->ScrollPosition());
}

void UI_FixableScrollRect::ScrollValueChanged(float position) {
    engine::ListView* view = ScrollRect.Get();
    if (!view || !fixableItem || dataIndex_ < 0 || dataIndex_ >= view->NumberOfCells()) return;
    const float top = view->CellOffset(dataIndex_);
    // The last row has no successor whose offset could mark its lower edge, so the content length
    // is used.
    const float bottom = dataIndex_ + 1 < view->NumberOfCells() ? view->CellOffset(dataIndex_ + 1) : view->ContentLength();
    // The pin hides only when the whole row is in view. With a viewport of 500 and a row from 600
    // to 700, position 150 shows up to 650 and pins at the bottom, 200 shows the full row and
    // hides the pin, and 601 cuts the row's top and pins at the top. A row taller than the
    // viewport counts as Top once its top edge is passed.
    if (top < position) place_ = Place::Top;
    else if (bottom > position + view->ViewportLength()) place_ = Place::Bottom;
    else place_ = Place::Hidden;
    fixableItem->SetActive(place_ != Place::Hidden);
    if (auto* rect = fixableItem->GetComponent<engine::RectTransform>(); rect && place_ != Place::Hidden) {
        // Half the viewport less half the pin's height: 500 and 100 give 200, so y is 200 at the
        // top and -200 at the bottom.
        const float half = view->ViewportLength() / 2 - rect->sizeDelta.y / 2;
        rect->anchoredPosition.y = place_ == Place::Top ? half : -half;
    }
}

// Resetting the token also turns off the scroll listener, which would otherwise keep calling into
// this object.
void UI_FixableScrollRect::Dispose() {
    if (fixableItem) engine::GameObject::Destroy(fixableItem.Get());
    fixableItem = {};
    listening_.reset();
    place_ = Place::Hidden;
}

UI_GlobalRanking_ScrollerController::~UI_GlobalRanking_ScrollerController() = default;

void UI_GlobalRanking_ScrollerController::Describe(engine::FieldSet<UI_GlobalRanking_ScrollerController>& f) {
    f.Field("ScrollView", &UI_GlobalRanking_ScrollerController::ScrollView)
        .Field("TopItem", &UI_GlobalRanking_ScrollerController::TopItem)
        .Field("RankItem", &UI_GlobalRanking_ScrollerController::RankItem)
        .Field("OtherItem", &UI_GlobalRanking_ScrollerController::OtherItem)
        .Field("SelfItem", &UI_GlobalRanking_ScrollerController::SelfItem);
}

// The list stays inactive until SetView has rows for it.
void UI_GlobalRanking_ScrollerController::Awake() {
    if (!ScrollView) return;
    ScrollView->GetGameObject()->SetActive(false);
    ForwardingListSource<UI_GlobalRanking_ScrollerController>::Attach(*ScrollView, this);
}

void UI_GlobalRanking_ScrollerController::OnDisable() { FSR.Dispose(); }

UI_GlobalRanking_ScrollerCellView* UI_GlobalRanking_ScrollerController::TemplateOf(Row::CellType type) const {
    switch (type) {
    case Row::CellType::TopRank: return TopItem.Get();
    case Row::CellType::Rank: return RankItem.Get();
    case Row::CellType::Other: return OtherItem.Get();
    case Row::CellType::Self: return SelfItem.Get();
    }
    return nullptr;
}

void UI_GlobalRanking_ScrollerController::SetView(const std::vector<Row>& rows) {
    CellData = rows;
    for (size_t i = 0; i < CellData.size(); ++i) {
        Row& row = CellData[i];
        UI_GlobalRanking_ScrollerCellView* templ = TemplateOf(row.Type);
        row.Height = HeightOf(templ);
        // The template is filled before it is handed over because the pin is cloned from it and
        // takes its texts from there. If several rows were of type Self, the last would hold the
        // pin, as each call replaces the copy before it.
        if (row.Type == Row::CellType::Self && templ) {
            templ->SetData(row);
            FSR.SetFixableItem(templ->GetGameObject(), ScrollView.Get(), static_cast<int>(i));
        }
    }
    if (!ScrollView) return;
    if (!ScrollView->GetGameObject()->ActiveSelf()) {
        ScrollView->ForceInitialize();
        ScrollView->GetGameObject()->SetActive(true);
    }
    // Rows and heights must be complete by now, since the reload reads them back through the
    // methods below.
    ScrollView->ReloadData(0);
    ScrollView->SetScrollPosition(0);
}

int UI_GlobalRanking_ScrollerController::GetNumberOfCells(engine::ListView&) { return static_cast<int>(CellData.size()); }

float UI_GlobalRanking_ScrollerController::GetCellViewSize(engine::ListView&, int dataIndex) {
    return dataIndex >= 0 && dataIndex < static_cast<int>(CellData.size()) ? CellData[size_t(dataIndex)].Height : 0;
}

// Returns null for an index out of range, a row type without a template, or a cell of another
// class. The row is written into the cell before it is made active.
engine::ListCellView* UI_GlobalRanking_ScrollerController::GetCellView(engine::ListView& view, int dataIndex, int) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(CellData.size())) return nullptr;
    const Row& row = CellData[size_t(dataIndex)];
    UI_GlobalRanking_ScrollerCellView* templ = TemplateOf(row.Type);
    if (!templ) return nullptr;
    auto* cell = dynamic_cast<UI_GlobalRanking_ScrollerCellView*>(view.GetCellView(templ->GetGameObject()));
    if (!cell) return nullptr;
    cell->SetData(row);
    cell->GetGameObject()->SetActive(true);
    return cell;
}

ENGINE_REGISTER_COMPONENT(UI_GlobalRanking_ScrollerCellView)
ENGINE_REGISTER_COMPONENT(UI_GlobalRanking_ScrollerController)
