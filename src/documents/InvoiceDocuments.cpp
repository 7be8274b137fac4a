#include "documents/InvoiceDocuments.h"

#include <system_error>

namespace lumenar::documents {

namespace fs = std::filesystem;

namespace {

store::DbError notOpened(const fs::path& file)
{
    return {store::errc::kFileAccess, "the desktop could not open " + file.string()};
}

} // namespace

store::Result<fs::path> InvoiceDocuments::writeTextInvoice(const InvoiceHeader& header)
{
    const auto comments = readCommentLines(commentsFolder(), kTextFileCommentChars);
    if (comments.failure)
        return *comments.failure;
    auto invoice = readInvoice(m_work, header, comments.lines, m_services.clock);
    if (!invoice)
        return invoice.error();
    return documents::writeTextInvoice(m_services.programFolder, header,
                                       textInvoice(*invoice, m_services.screenText, m_services.windowFont));
}

store::Result<void> InvoiceDocuments::openTextInvoice(const InvoiceHeader& header)
{
    const fs::path file = textInvoicePath(m_services.programFolder, header);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return {};
    if (!m_services.shell.openFile(file))
        return notOpened(file);
    return {};
}

store::Result<void> InvoiceDocuments::browseTextFiles()
{
    auto folder = ensureTextFilesFolder(m_services.programFolder);
    if (!folder)
        return folder.error();
    ports::FileRequest request;
    request.title = " Text Files";
    request.folder = *folder;
    // The shown name as the program has always called it; the patterns follow in the
    // last parentheses.
    request.filter = "Text Files (*.wri) - (*txt) (*.wri *.txt)";
    request.defaultSuffix = "wri";
    const auto chosen = m_services.files.openFile(request);
    if (!chosen)
        return {};
    if (!m_services.shell.openFile(*chosen))
        return notOpened(*chosen);
    return {};
}

store::Result<void> InvoiceDocuments::openComments()
{
    if (auto created = ensureCommentsFile(commentsFolder()); !created)
        return created.error();
    const fs::path file = commentsFolder() / kCommentsFileName;
    if (!m_services.shell.openFile(file))
        return notOpened(file);
    return {};
}

} // namespace lumenar::documents
