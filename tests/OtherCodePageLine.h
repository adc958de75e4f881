#pragma once
// What the DOS viewer adds at its end on a PC whose active code page is not
// the document's: the line of backends/dos/ImageLayout.h with the two
// numbers, on the last text row in the exit's colour, the cursor on the row
// below. The DOS tests add it to the model's last screen, where the model
// stands for a PC of the document's code page.
#include <cstdint>
#include <string>

#include "backends/dos/ImageLayout.h"
#include "document/DocumentImage.h"
#include "backends/model/ModelPc.h"
#include "bars/Bars.h"
#include "viewer/Viewer.h"

namespace selfshow::testing {

// The line as the reader sees it, without its CR LF.
inline std::string OtherCodePageLine(uint16_t document, uint16_t pc) {
    std::string line;
    for (const uint8_t* at = dos::OtherCodePageMessage; *at != '$'; ++at) {
        if (*at == dos::DocumentCodePageMark)
            line += std::to_string(document);
        else if (*at == dos::PcCodePageMark)
            line += std::to_string(pc);
        else if (*at != CR && *at != LF)
            line += static_cast<char>(*at);
    }
    return line;
}

// The model's last screen as the DOS viewer leaves it on a PC of code page pc;
// a document of 437 ends as files did before they named their code page.
inline void EndOnAPcOfCodePage(ModelPc& model, uint16_t document, uint16_t pc) {
    if (pc == document || document == DefaultCodePage) return;
    model.ScrollDown(0, Window{LastTextRow, 0, LastTextRow, ScreenColumns - 1}, ExitStatusAttribute);
    model.SetCursor(LastTextRow, 0);
    const std::string text = OtherCodePageLine(document, pc) + "\r\n$";
    model.DisplayString(reinterpret_cast<const uint8_t*>(text.c_str()));
}

}  // namespace selfshow::testing
