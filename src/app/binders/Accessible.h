// What a screen reader is told of the window's controls: the name of each (its caption, its
// hint when it shows a picture, or a descriptive name where neither says what it is), and
// the role of widgets whose own role would mislead (a label that is clicked like a button,
// a picture, an outline that only decorates).
#pragma once

#include "ui/Control.h"

#include <QAccessible>
#include <QString>

#include <optional>

class QWidget;

namespace lumenar::app {

// A fixed name for controls whose caption is their value or nothing ("Width" for the width
// that shows "48"); nullptr for the others.
const char* descriptiveName(ui::ControlId id);
// The label whose caption names a field, when that caption changes with the model ("Labor",
// "Misc." or "Delivery" beside the invoice's labor amount).
std::optional<ui::ControlId> namingLabel(ui::ControlId field);
// The field a label names (the reverse of namingLabel).
std::optional<ui::ControlId> fieldNamedBy(ui::ControlId label);
// Controls that carry nothing a reader needs: focus outlines, separators, the "x" between
// the sizes.
bool decorative(ui::ControlId id);
// Labels that act when clicked although their pointer does not say so.
bool clickableLabel(ui::ControlId id);

// A caption as read aloud: without the access-key marker and the padding blanks.
QString spokenText(const std::string& caption);

// The role a binder's label or frame reports, set on the widget; widgets without one keep
// Qt's. NoRole marks a decoration, which is left out of what a reader walks. A role set
// after the first question of a reader is still the one it hears next.
void setAccessibleRole(QWidget* w, QAccessible::Role role);
// Makes the window's widgets answer with the roles set above; once per program.
void installAccessibleRoles();

} // namespace lumenar::app
