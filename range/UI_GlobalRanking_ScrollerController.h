#pragma once
// The ranking list: the chapter's bands with their rewards, then the ranked players, on the recycling list
// view with four cell templates, and a copy of the player's own row pinned to the top or bottom edge while
// the real row is scrolled out of sight. A band's reward weapon opens the armory on it. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ListView.h"
#include "range/UI_GlobalRanking.h"

namespace engine {
template <class T>
class FieldSet;
class Image;
class Text;
}  // namespace engine

class UI_GlobalRanking_ScrollerCellView : public engine::ListCellView {
public:
    ~UI_GlobalRanking_ScrollerCellView() override;
    static void Describe(engine::FieldSet<UI_GlobalRanking_ScrollerCellView>& f);

    engine::Ref<engine::Text> _rankingText, _reward_diamond, _reward_battleCoin;
    engine::Ref<engine::GameObject> _reward_alreadyOwnedWeapon;
    std::string _reward_weaponKey;
    engine::Ref<engine::Text> _rankText, _nicknameText, _scoreText;
    engine::Ref<engine::Image> weaponImage;
    engine::Ref<engine::GameObject> weaponButton;

    void Awake() override;
    UI_GlobalRanking_ScrollerCellView* SetData(const UI_GlobalRanking_ScrollerCellData& row);
    void SetData(const UI_GlobalRanking_RankingGroup& band);
    void SetData(const GameRankData_Item_v5& entry);
    void SetData(const std::string& nickname);
    void Click_Button_Weapon();

    // "{0} ~ {1}" of a band's first and last rank, or of its share of the players as whole percentages.
    static std::string RangeText(const UI_GlobalRanking_RankingGroup& band);
};

// The pinned copy of the player's row: shown at the top edge while the real row is above the view, at the
// bottom edge while it is below, hidden while it shows.
class UI_FixableScrollRect {
public:
    enum class Place { Hidden, Top, Bottom };
    // Copies `item` beside the view and follows `view`'s scrolling for row `dataIndex`.
    void SetFixableItem(engine::GameObject* item, engine::ListView* view, int dataIndex);
    void AttachItem(engine::GameObject* item, engine::ListView* view);
    void SetTempItem(engine::GameObject* item, engine::ListView* view) { AttachItem(item, view); }
    void Dispose();
    Place Where() const { return place_; }
    engine::GameObject* Copy() const { return fixableItem.Get(); }

    engine::Ref<engine::ListView> ScrollRect;
    engine::Ref<engine::GameObject> fixableItem;

private:
    void ScrollValueChanged(float position);
    int dataIndex_ = -1;
    Place place_ = Place::Hidden;
    std::shared_ptr<bool> listening_;  // the view's listener runs while this lives; dropped to remove it
};

class UI_GlobalRanking_ScrollerController : public engine::Component, public engine::ListViewDataSource {
public:
    ~UI_GlobalRanking_ScrollerController() override;
    static void Describe(engine::FieldSet<UI_GlobalRanking_ScrollerController>& f);

    engine::Ref<engine::ListView> ScrollView;
    engine::Ref<UI_GlobalRanking_ScrollerCellView> TopItem, RankItem, OtherItem, SelfItem;
    UI_FixableScrollRect FSR;
    std::vector<UI_GlobalRanking_ScrollerCellData> CellData;

    void Awake() override;
    void OnDisable() override;
    void SetView(const std::vector<UI_GlobalRanking_ScrollerCellData>& rows);

    int GetNumberOfCells(engine::ListView& view) override;
    float GetCellViewSize(engine::ListView& view, int dataIndex) override;
    engine::ListCellView* GetCellView(engine::ListView& view, int dataIndex, int cellIndex) override;

private:
    UI_GlobalRanking_ScrollerCellView* TemplateOf(UI_GlobalRanking_ScrollerCellData::CellType type) const;
};
