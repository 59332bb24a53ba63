// What the class library keeps for the whole process on its GUI thread, in
// one object: the drawing caches (pens, line coverage), the scratch and
// compose buffers, the screen's depth, the running timers, the DPI entry
// points, the controls with changes waiting. The application owns it, and
// ResetGui makes it anew (each test starts with a fresh one).
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

class GuiContext {
 public:
  GuiContext() = default;
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  // The state of type T, one per context: each unit of the library keeps
  // its own type of it. Made at the first ask; asked for on every line a
  // hand tick draws, so found by index, not by a lookup.
  template <typename T>
  T& Part() {
    const size_t slot = SlotOf<T>();
    if (slot >= parts_.size()) parts_.resize(slot + 1);
    if (!parts_[slot]) parts_[slot] = std::make_shared<T>();
    return *static_cast<T*>(parts_[slot].get());
  }
  // Forgets the state of type T: made anew at the next ask.
  template <typename T>
  void Drop() {
    const size_t slot = SlotOf<T>();
    if (slot < parts_.size()) parts_[slot].reset();
  }

 private:
  // Each type of part has a number, the same in every context (a name for
  // the type, not state of its own).
  static size_t NewSlot();
  template <typename T>
  static size_t SlotOf() {
    static const size_t slot = NewSlot();
    return slot;
  }

  std::vector<std::shared_ptr<void>> parts_;
};

// The application's context.
GuiContext& Gui();

}  // namespace ui
