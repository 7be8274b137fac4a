/*
 * Saves a panel drawing where the user chooses, as SVG or PNG. saveDrawing() makes sure the text
 * files folder exists, offers a name built by drawingFileName() from the panel key, and lets the
 * extension of the chosen path decide the format. The contents are complete in memory before the
 * file is written, so a failed PNG conversion leaves an existing file as it was.
 */
#include "documents/DrawingFile.h"

#include "base/FileCopy.h"
#include "base/Text.h"
#include "documents/TextInvoice.h"
#include "drawing/DrawingSvg.h"

#include <array>

namespace lumenar::documents {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFallbackName = "Panel Drawing";

// 255 bytes is what the usual file systems take for one name; the extension takes 4 and
// the temporary file beside it 13 more.
constexpr std::size_t kMostNameBytes = 255 - 4 - 13;

// Names Windows keeps for its devices, whatever follows a dot.
bool deviceName(std::string_view name)
{
    // Only the part before the first dot counts: "con.txt" is a device name, "COM10" is not, as
    // its stem has five characters.
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const auto d : kPlain) {
        if (base::equalsNoCase(stem, d))
            return true;
    }
    if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9')
        return false;
    const std::string_view three = stem.substr(0, 3);
    return base::equalsNoCase(three, "COM") || base::equalsNoCase(three, "LPT");
}

std::string trimmedEnds(const std::string& name)
{
    const auto first = name.find_first_not_of(" .");
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(" .") - first + 1);
}

bool isPngName(const fs::path& file)
{
    return base::equalsNoCase(file.extension().string(), ".png");
}

} // namespace

std::string drawingFileName(std::string_view panelKey)
{
    std::string name;
    // Control characters become blanks, reserved ones hyphens, and runs of blanks shrink to one:
    // "A/B  <1>" gives "A-B -1-".
    for (const char c : panelKey) {
        const auto u = static_cast<unsigned char>(c);
        char put = c;
        if (u < 0x20 || u == 0x7F)
            put = ' ';
        else if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            put = '-';
        if (put == ' ' && !name.empty() && name.back() == ' ')
            continue;
        name += put;
    }
    name = trimmedEnds(name);
    if (name.size() > kMostNameBytes) {
        std::size_t cut = kMostNameBytes;
        // Never in the middle of a character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        // Trimmed again, because the cut can leave a blank or dot at the end.
        name = trimmedEnds(name.substr(0, cut));
    }
    if (name.empty())
        return std::string(kFallbackName);
    // The prefix changes the stem, so "CON" becomes "Panel Drawing CON".
    if (deviceName(name))
        return std::string(kFallbackName) + " " + name;
    return name;
}

base::Result<std::optional<fs::path>> saveDrawing(const drawing::PanelDrawing& drawing, std::string_view panelKey,
                                                  ports::FileDialog& files, const fs::path& programFolder,
                                                  const DrawingRaster& raster)
{
    auto folder = ensureTextFilesFolder(programFolder);
    if (!folder)
        return folder.error();
    ports::FileRequest request;
    request.title = " Save Drawing";
    request.folder = *folder;
    request.suggestedName = drawingFileName(panelKey) + ".svg";
    request.filter = "SVG Drawing (*.svg);;PNG Picture (*.png)";
    request.defaultSuffix = "svg";
    const auto chosen = files.saveFile(request);
    // A cancelled dialog is a success with no path, so callers must tell it from an error.
    if (!chosen)
        return std::optional<fs::path>{};

    std::string bytes;
    // Any extension other than .png, in either case, gets SVG contents.
    if (isPngName(*chosen)) {
        auto png = raster.png(drawing);
        // Keeps the error number and adds the path to the message.
        if (!png)
            return base::Error{png.error().number, "cannot write " + chosen->string() + ": " + png.error().message};
        bytes = std::move(*png);
    } else {
        bytes = drawing::drawingSvg(drawing, panelKey);
    }
    if (auto written = base::writeFileReplacing(*chosen, bytes, base::userModeFor(*chosen)); !written)
        return written.error();
    return std::optional<fs::path>{*chosen};
}

} // namespace lumenar::documents
