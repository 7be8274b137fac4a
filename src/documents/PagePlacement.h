// Where a page laid out in a fixed width goes on the paper. No toolkit types.
#pragma once

namespace lumenar::documents {

// The printed invoice is laid out 8 inches wide, in twips.
inline constexpr int kPrintedPageWidth = 11520;

// A sheet and the margins its printer cannot print in, in twips.
struct Paper {
    double width = 0;
    double minLeft = 0;
    double minRight = 0;
    double minTop = 0;
};

// The layout's origin on the sheet, in twips from its top left corner, and the factor by
// which the layout's twips are drawn.
struct PagePlacement {
    double left = 0;
    double top = 0;
    double scale = 1;

    friend bool operator==(const PagePlacement&, const PagePlacement&) = default;
};

// The layout `layoutWidth` wide centred on the sheet, each side at least the printer's
// margin from the edge: where those margins leave less than the layout's width, the whole
// page is drawn smaller to fit between them. The top is the printer's top margin.
//   Letter (12240) with 360 each side: left 360, scale 1, as on the printers the layout
//   was made for; Letter without margins: left 360; A4 (11906) with 720 each side:
//   left 720, scale 10466 / 11520.
PagePlacement placePage(int layoutWidth, const Paper& paper);

} // namespace lumenar::documents
