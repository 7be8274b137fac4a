// The panel drawing written as a file the user keeps: SVG for drawing programs, PNG for
// anything that shows pictures. The PNG is painted by the toolkit, behind DrawingRaster.
// No toolkit types.
#pragma once

#include "base/Result.h"
#include "drawing/PanelDrawing.h"
#include "ports/FileDialog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar::documents {

class DrawingRaster {
public:
    virtual ~DrawingRaster() = default;
    // The drawing painted as PNG bytes.
    virtual base::Result<std::string> png(const drawing::PanelDrawing& drawing) const = 0;
};

// The file name, without its extension, proposed for the drawing of `panelKey`: the key
// with each of \ / : * ? " < > | made a "-" and control characters made blanks, blanks run
// together, blanks and dots trimmed from both ends, cut to what the file system takes
// ("48 x 64 Vent (24x16) / Clear" -> "48 x 64 Vent (24x16) - Clear"); "Panel Drawing" when
// nothing is left. Never a path of more than one name.
std::string drawingFileName(std::string_view panelKey);

// "Save Drawing...": the save dialog in TextFiles (made when missing) proposing
// "<drawingFileName(panelKey)>.svg", its filter offering SVG and PNG; the chosen file
// written whole as SVG or, for a .png name, PNG; in the user's usual mode through the safe
// writer. Returns the path written, nullopt when cancelled; a failure carries the path and
// the system's reason and leaves no half file.
base::Result<std::optional<std::filesystem::path>> saveDrawing(const drawing::PanelDrawing& drawing,
                                                               std::string_view panelKey, ports::FileDialog& files,
                                                               const std::filesystem::path& programFolder,
                                                               const DrawingRaster& raster);

} // namespace lumenar::documents
