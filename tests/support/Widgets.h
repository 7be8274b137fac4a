// Finding the real window's widgets by control name in the offscreen window tests.
#pragma once

#include <QWidget>
#include <QtGlobal>

namespace lumenar::test {

// The widget named `name` (a control name such as "CmdNum(4)"); stops the test run with
// the name when there is none.
template <typename T>
T* findControl(const QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(name);
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace lumenar::test
