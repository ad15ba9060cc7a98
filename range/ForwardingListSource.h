#pragma once
// A list view's data source that forwards to a component while it exists: the view keeps its source
// alive, and a component that goes first leaves it answering an empty list.
#include <memory>

#include "engine/ui/ListView.h"

template <class T>
struct ForwardingListSource : engine::ListViewDataSource {
    engine::Ref<T> target;
    int GetNumberOfCells(engine::ListView& v) override { return target ? target->GetNumberOfCells(v) : 0; }
    float GetCellViewSize(engine::ListView& v, int i) override { return target ? target->GetCellViewSize(v, i) : 0; }
    engine::ListCellView* GetCellView(engine::ListView& v, int i, int c) override {
        return target ? target->GetCellView(v, i, c) : nullptr;
    }
    // Makes `view` ask `owner` for its rows.
    static void Attach(engine::ListView& view, T* owner) {
        auto source = std::make_shared<ForwardingListSource<T>>();
        source->target = engine::Ref<T>(owner);
        view.SetDataSource(source);
    }
};
