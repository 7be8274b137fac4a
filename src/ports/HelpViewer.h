// The program's help document, shown in a help window that the main window owns.
#pragma once

namespace lumenar::ports {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the help window at the document's contents (brought forward when it is open
    // already). False when the help document cannot be found or read; nothing is shown then.
    [[nodiscard]] virtual bool showContents() = 0;
};

} // namespace lumenar::ports
