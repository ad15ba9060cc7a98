#pragma once
// The match HUD's score feed: one line per scored hit, the shooter's coloured nickname and the bold
// points, newest on top; each line goes 3 s (device clock) after it came. Runs on the recycling list view,
// which stays hidden until the first line. Main thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/DateTime.h"
#include "engine/ui/ListView.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine

class PVPScore_ScrollerCellView : public engine::ListCellView {
public:
    ~PVPScore_ScrollerCellView() override;
    static void Describe(engine::FieldSet<PVPScore_ScrollerCellView>& f);
    engine::Ref<engine::Text> text;
    PVPScore_ScrollerCellView* SetData(const std::string& line);
};

class PVPScore_ScrollerController : public engine::Component, public engine::ListViewDataSource {
public:
    ~PVPScore_ScrollerController() override;
    static void Describe(engine::FieldSet<PVPScore_ScrollerController>& f);

    engine::Ref<engine::ListView> ScrollView;
    engine::Ref<PVPScore_ScrollerCellView> Item;
    std::string itemLocaleText;
    std::vector<std::pair<std::string, engine::DateTime>> CellData;  // newest first
    float itemHeight = 0;
    std::string colorCodeSelf = "00FF00";
    std::string colorCodeOther = "FF0000";
    static constexpr double kLineSeconds = 3.0;

    void Awake() override;
    void Update() override;
    void AddItem(bool isSelf, const std::string& nickname, int addScore);

    int GetNumberOfCells(engine::ListView& view) override;
    float GetCellViewSize(engine::ListView& view, int dataIndex) override;
    engine::ListCellView* GetCellView(engine::ListView& view, int dataIndex, int cellIndex) override;

    // A nickname over 13 characters shows as its first 12 and "...".
    static std::string ShortName(const std::string& nickname);
};
