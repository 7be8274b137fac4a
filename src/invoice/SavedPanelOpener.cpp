/*
 * Opens a saved panel in the calculator in stages: the key is set, the saved record found, its
 * pattern checked, and only then the panel loaded and finished. The calculator and the saved-panel
 * store are shared with the caller, so a call that stops early can leave the store on the
 * requested record. Most early exits have the calculator look up its own panel again; an invalid
 * pattern name leaves that to the caller.
 */
#include "invoice/SavedPanelOpener.h"

#include "base/Text.h"
#include "invoice/PatternTable.h"

#include <algorithm>

namespace lumenar::invoice {

namespace {

bool invalidPatternName(const std::string& v)
{
    // The fragments are matched with their exact case anywhere in the name, but "Vent" and "Solid"
    // only as the whole name in any case: "VENT" is refused, "Ventura" passes.
    return v.find('/') != std::string::npos || v.find('\\') != std::string::npos
        || v.find("(Custom)") != std::string::npos || v.find(" Vent (") != std::string::npos
        || base::equalsNoCase(v, "Vent") || base::equalsNoCase(v, "Solid");
}

} // namespace

base::Result<SavedPanelOpener::Opened> SavedPanelOpener::open(const std::string& key)
{
    // Leaving here changes nothing, neither the calculator's key nor the current saved record.
    if (!m_window.windowVisible() || key.empty() || key == m_calc.state().PanelKey)
        return Opened::No;
    m_calc.setPanelKey(key);
    auto found = m_saved.find(key);
    // The lookup runs before the failure is returned, so the calculator is put back whether the
    // read failed or the panel simply has no record.
    if (!m_saved.hasCurrent()) {
        m_calc.LookUpPanel();
        if (!found)
            return found.error();
        return Opened::No;
    }
    // A copy, so the references below stay valid even if the current record changes while the
    // panel is being opened.
    const SavedRecord r = m_saved.current();
    const std::string& size = r.key;
    const std::string& pattern = r.pattern;
    calc::Calculator::SavedPanelData data{r.size, r.ventSize, r.vent, calc::storedVentLocation(r.ventLocation),
                                          pattern};
    // This runs before openSavedPanel because it may add the missing pattern to the calculator's
    // list.
    auto usable = patternUsable(pattern, size);
    if (!usable || *usable != Opened::Yes)
        return usable;
    m_calc.openSavedPanel(data);
    // If the rebuilt panel ends up with another key, the opening is not finished and counts as No.
    if (m_calc.state().PanelKey != key)
        return Opened::No;
    m_calc.finishOpening();
    return Opened::Yes;
}

base::Result<SavedPanelOpener::Opened> SavedPanelOpener::patternUsable(const std::string& v, const std::string& title)
{
    if (invalidPatternName(v)) {
        ports::Message msg;
        msg.title = title;
        msg.icon = ports::MsgIcon::Warning;
        msg.text = "The pattern '" + v
            + "' that this panel was saved with is not a valid pattern name.\n\n"
              "This panel cannot be opened.\n";
        m_window.showMessage(msg);
        m_invalidPanel = title;
        return Opened::InvalidPattern;
    }
    invoice::PatternTable table(m_db);
    auto names = table.names();
    if (!names) {
        // Closed as on every other refusal: the calculator names the panel it shows again.
        m_calc.LookUpPanel();
        return names.error();
    }
    // Case is ignored, so a panel saved with "clear" finds "Clear" on the list.
    const bool listed =
        std::any_of(names->begin(), names->end(), [&](const std::string& n) { return base::equalsNoCase(n, v); });
    if (listed)
        return Opened::Yes;
    const std::string missing =
        "The pattern '" + v + "' that this panel was saved with is no longer on the pattern list.\n";
    if (names->size() > 50) {
        ports::Message msg;
        msg.text = missing
            + "There are 50 patterns names already on the list.  To open this panel, open the block pattern file and "
              "delete some of the pattern names.";
        m_window.showMessage(msg);
        m_calc.LookUpPanel();
        m_window.openPatternsFile();
        return Opened::No;
    }
    ports::Message q;
    q.title = title;
    q.icon = ports::MsgIcon::Information;
    q.buttons = ports::MsgButtons::YesNo;
    q.text = missing
        + "Do you want to add it to the list to open this panel?\n\nNote: Choosing yes will add it to the database "
          "file only, not the block pattern file.\nWhen you update the pattern list, only the names in the pattern "
          "file are added to the database file.  Before updating the list, add this name to the pattern file.";
    if (m_window.ask(q) != ports::MsgAnswer::Yes) {
        m_calc.LookUpPanel();
        return Opened::No;
    }
    // The row count serves as the next position: with rows at 0 to 11, the new name gets 12. The
    // table is written first, so a refused write leaves the calculator's list without the name.
    if (auto added = table.add(v, static_cast<int>(names->size())); !added) {
        m_calc.LookUpPanel();
        return added.error();
    }
    m_calc.addPattern(v);
    return Opened::Yes;
}

} // namespace lumenar::invoice
