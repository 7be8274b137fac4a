// A shown window model with scripted dialogs, a fixed screen and settings in memory, driven
// by control ids.
#pragma once

#include "support/DataFile.h"
#include "support/FakeDialogs.h"
#include "support/FakeDocumentDesk.h"
#include "support/FakeScreen.h"
#include "support/FakeStart.h"
#include "ui/MainForm.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lumenar::test {

class FormFixture : public ::testing::Test {
protected:
    TempDir dir;
    store::Database db = newDataFile(dir);
    FakeDialogs dialogs;
    FakeScreen screen;
    FakeDocumentDesk desk;
    lifecycle::DataUtilities dataUtilities{db, desk.paths(dir.path()), kTestKey};
    FakeSettings settings; // the user's, in memory
    ui::MainForm form{db, dialogs, screen, desk.services(), desk.tools(dataUtilities), &settings};

    // The window on its new data file, loaded before it is shown, as start-up does.
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(form.loadDataFile().ok());
        form.show();
    }

    const calc::PanelState& s() const { return form.state(); }

    // Clicks keypad keys: digits, '.' and 'W' for the W/H/Q key.
    void keypad(std::string_view keys)
    {
        for (char c : keys) {
            if (c == '.')
                form.click(ui::ControlId::CmdNum_10);
            else if (c == 'W')
                form.click(ui::ControlId::CmdNum_11);
            else
                form.click(ui::indexed(ui::ControlId::CmdNum_0, c - '0'));
        }
    }

    // Types width and height on the keypad (two-digit inches mode) and lets the entry solve.
    void solve(std::string_view width, std::string_view height)
    {
        keypad(width);
        if (s().ChkFocus == 0)
            form.click(ui::ControlId::CmdNum_11);
        keypad(height);
        if (s().ChkFocus != 2)
            form.click(ui::ControlId::CmdNum_11);
    }

    // A click as the mouse makes it: the control takes the focus first.
    void click(ui::ControlId id)
    {
        form.setFocus(id);
        form.click(id);
    }

    // A price typed into its field, which is then left for the keypad.
    void typePrice(ui::ControlId field, const std::string& text)
    {
        form.setFocus(field);
        form.editText(field, text);
        form.setFocus(ui::ControlId::CmdSum_1);
    }

    void selectVent(const std::string& text)
    {
        const auto& items = s().CmbVentItems;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == " " + text) {
                form.comboSelect(ui::ControlId::CmbVent, static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no vent " << text;
    }
};

} // namespace lumenar::test
