// Where the lines of a text file end, for readers that take the file a byte at a time: CR LF,
// a lone CR and a lone LF each end one line, so a file saved on any system reads the same.
#pragma once

namespace lumenar::base {

class LineBreaks {
public:
    // Takes one byte: runs `endLine` where a line ends and returns whether `c` is text of the
    // current line (false for the line end, and for the LF of a CR LF pair, whose line has
    // already ended).
    template <class EndLine>
    bool isText(char c, EndLine&& endLine)
    {
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                return false;
        }
        if (c == '\r' || c == '\n') {
            m_afterCr = c == '\r';
            endLine();
            return false;
        }
        return true;
    }

    // At the end of the file: nothing further can belong to the last CR.
    void reset() { m_afterCr = false; }

private:
    bool m_afterCr = false;
};

} // namespace lumenar::base
