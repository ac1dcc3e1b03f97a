#pragma once
// The list of enabled components of one kind (renderers, cameras, lights, particle systems)
// that the renderer walks every frame. Components join in OnEnable and leave in OnDisable;
// each remembers its slot so that leaving is a swap with the last entry.

#include <vector>

template <typename T> class RenderRegistry {
public:
    void Add(T* item) {
        if (!item || item->renderSlot >= 0) return;
        item->renderSlot = static_cast<int>(items.size());
        items.push_back(item);
    }
    void Remove(T* item) {
        if (!item || item->renderSlot < 0 || item->renderSlot >= static_cast<int>(items.size())) return;
        size_t slot = static_cast<size_t>(item->renderSlot);
        if (items[slot] != item) return;
        items[slot] = items.back();
        items[slot]->renderSlot = static_cast<int>(slot);
        items.pop_back();
        item->renderSlot = -1;
    }
    const std::vector<T*>& Items() const { return items; }
    size_t Size() const { return items.size(); }

private:
    std::vector<T*> items;
};
