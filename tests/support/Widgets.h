// Finding the real window's widgets by control id in the offscreen window tests.
#pragma once

#include "app/MainWindow.h"
#include "ui/ControlId.h"

#include <source_location>
#include <type_traits>

namespace lumenar::test {

// Fails the running test function, naming the control (QtTestDialogs.cpp).
void reportMissingControl(ui::ControlId id, std::source_location at);

// The widget of control `id` in `window` as a T; nullptr when the window has none, or one
// of another kind. For callers that report a missing control their own way.
template <typename T>
T* controlWidget(app::MainWindow* window, ui::ControlId id)
{
    return window ? qobject_cast<T*>(window->widgetFor(id)) : nullptr;
}

// The widget of control `id` in `window`, as a T. When the window has none, or one of
// another kind, the running test function fails with the control's name, and a hidden
// stand-in T comes back (nullptr for an abstract T): the failed case runs to its end and
// the other cases still run, instead of the whole program crashing on a null widget.
template <typename T>
T* findControl(app::MainWindow* window, ui::ControlId id, std::source_location at = std::source_location::current())
{
    if (T* w = controlWidget<T>(window, id))
        return w;
    reportMissingControl(id, at);
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return new T(window); // a child made after the window was shown stays hidden; the window owns it
}

} // namespace lumenar::test
