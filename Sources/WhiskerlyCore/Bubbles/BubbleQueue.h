#pragma once

#include "Bubbles/BubbleKind.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace whiskerly {

// Bubble requests waiting for the stage, in arrival order. One item per kind and owner: a
// second request of the same presenter replaces its first in place, while two presenters of
// one kind (the wrap-up and the self-check notice) both wait.
template <typename Value>
class BubbleQueue {
public:
    // Compared by identity only.
    using Owner = const void*;

    struct Item {
        BubbleKind kind;
        Owner owner;
        Value value;
    };

    bool isEmpty() const { return items_.empty(); }
    const std::vector<Item>& items() const { return items_; }

    void add(BubbleKind kind, Owner owner, Value value) {
        for (Item& item : items_) {
            if (item.kind == kind && item.owner == owner) {
                item.value = std::move(value);
                return;
            }
        }
        items_.push_back({kind, owner, std::move(value)});
    }

    // The oldest item of the highest waiting priority, taken out.
    std::optional<Value> next() {
        if (items_.empty()) return std::nullopt;
        const auto byPriority = [](const Item& a, const Item& b) { return priority(a.kind) < priority(b.kind); };
        const int top = priority(std::max_element(items_.begin(), items_.end(), byPriority)->kind);
        const auto found =
            std::find_if(items_.begin(), items_.end(), [top](const Item& item) { return priority(item.kind) == top; });
        Value value = std::move(found->value);
        items_.erase(found);
        return value;
    }

    // Drops every item of `owner`; answers how many went.
    int remove(Owner owner) {
        return int(std::erase_if(items_, [owner](const Item& item) { return item.owner == owner; }));
    }

private:
    std::vector<Item> items_;
};

}  // namespace whiskerly
