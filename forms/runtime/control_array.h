#pragma once
// A control array: elements by a 16-bit index, element 0 from the design, further elements loaded at run time
// as hidden copies of element 0.

#include <memory>
#include <vector>

#include "forms/runtime/errors.h"

namespace runtime {

template <typename T>
class ControlArray {
public:
    // The design element 0.
    T& create_first() {
        items_.clear();
        items_.push_back(std::make_unique<T>());
        return *items_.front();
    }

    // The element at index; Overflow when the index does not fit 16 bits, Subscript out of range when there is no
    // such element.
    T& operator()(long index) { return *items_[checked(index)]; }
    const T& operator()(long index) const { return *items_[checked(index)]; }

    // Loads element index as a hidden copy of element 0.
    void Load(long index) {
        check_16_bit(index);
        if (index < 0 || items_.empty()) raise_subscript_out_of_range();
        const auto slot = static_cast<std::size_t>(index);
        if (slot < items_.size() && items_[slot])
            raise_error(ErrorNumber::ObjectAlreadyLoaded, "Object already loaded");
        if (slot >= items_.size()) items_.resize(slot + 1);
        items_[slot] = std::make_unique<T>(*items_.front());
        items_[slot]->Visible = false;
        // Nothing of the copy is on the screen yet: what element 0 last painted is element 0's alone.
        items_[slot]->painted = {};
    }

    bool exists(long index) const {
        return index >= 0 && static_cast<std::size_t>(index) < items_.size() && items_[static_cast<std::size_t>(index)];
    }

    // Every loaded element in index order.
    template <typename F>
    void for_each(F&& visit) {
        for (auto& item : items_)
            if (item) visit(*item);
    }

private:
    static void check_16_bit(long index) {
        if (index < -32768 || index > 32767) raise_overflow();
    }
    std::size_t checked(long index) const {
        check_16_bit(index);
        if (!exists(index)) raise_subscript_out_of_range();
        return static_cast<std::size_t>(index);
    }

    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace runtime
