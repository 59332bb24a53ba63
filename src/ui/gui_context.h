// What the class library keeps for the whole process on its GUI thread, in
// one object: the drawing caches (pens, line coverage), the scratch and
// compose buffers, the screen's depth, the running timers, the DPI entry
// points, the controls with changes waiting. The application owns it, and
// ResetGui makes it anew (each test starts with a fresh one).
#pragma once
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace ui {

class GuiContext {
 public:
  GuiContext() = default;
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  // The state of type T, one per context: each unit of the library keeps
  // its own type of it. Made at the first ask.
  template <typename T>
  T& Part() {
    std::shared_ptr<void>& slot = parts_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // Forgets the state of type T: made anew at the next ask.
  template <typename T>
  void Drop() {
    parts_.erase(std::type_index(typeid(T)));
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> parts_;
};

// The application's context.
GuiContext& Gui();

}  // namespace ui
