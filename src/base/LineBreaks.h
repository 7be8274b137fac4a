// Where the lines of a text file end, for readers that take the file a byte at a time: CR LF,
// a lone CR and a lone LF each end one line, so a file saved on any system reads the same.
#pragma once

namespace lumenar::base {

class LineBreaks {
public:
    enum class Byte {
        Text,    // part of the current line
        LineEnd, // ends the current line
        Skip,    // the LF of a CR LF pair: the line has already ended
    };

    Byte step(char c)
    {
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                return Byte::Skip;
        }
        if (c == '\r' || c == '\n') {
            m_afterCr = c == '\r';
            return Byte::LineEnd;
        }
        return Byte::Text;
    }

    // At the end of the file: nothing further can belong to the last CR.
    void reset() { m_afterCr = false; }

private:
    bool m_afterCr = false;
};

} // namespace lumenar::base
