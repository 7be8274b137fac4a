// The text-file invoice: its file name, and its bytes laid out on 83 columns of a
// monospaced page (company heading, date, addresses, header boxes, one line per checked
// panel, the comments box beside the totals, the amount due). The layout is a file format
// other programs read: every column counts. Windows-1252, CR LF after every line. No
// toolkit types.
#pragma once

#include "documents/Invoice.h"
#include "ports/TextMetrics.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenar::documents {

// The folder of text invoices inside the program folder.
inline constexpr const char* kTextFilesFolder = "TextFiles";

// The file name without its extension: the first Customer line ("Same", any letter case,
// counts as empty), else the first Bill To line, else "Lumenar"; "Lumenar" too for a name
// holding one of \ / : * ? " < > |, a control character, only dots, or one too long for
// the file system.
std::string textInvoiceName(const InvoiceHeader& header);
// <programFolder>/TextFiles/<name>.wri
std::filesystem::path textInvoicePath(const std::filesystem::path& programFolder, const InvoiceHeader& header);

// The widest a description may stand on screen before it is shortened, in twips.
inline constexpr int kDescriptionWidth = 3100;

// The file's bytes. Descriptions wider than kDescriptionWidth in `windowFont`, as
// `metrics` measures them, are cut from their end until they fit. A character
// Windows-1252 cannot hold is written as "?", so the columns stay where they belong.
std::string textInvoice(const Invoice& invoice, const ports::TextMetrics& metrics, const ports::Font& windowFont);

// The TextFiles folder of `programFolder`, made (for this user only) when missing; a
// folder that exists keeps its mode.
base::Result<std::filesystem::path> ensureTextFilesFolder(const std::filesystem::path& programFolder);

// Writes `bytes` as the text invoice of `header` in the TextFiles folder of
// `programFolder`, which is made (for this user only) when missing. The file replaces any
// of its name whole or not at all, through a temporary file, a flush and a rename; a link
// at its name is replaced, never followed. It gets the user's usual file mode, or that of
// the file it replaces: the user shares it. Returns the file's path; a failure names the
// path and the system's reason.
base::Result<std::filesystem::path> writeTextInvoice(const std::filesystem::path& programFolder,
                                                     const InvoiceHeader& header, std::string_view bytes);

} // namespace lumenar::documents
