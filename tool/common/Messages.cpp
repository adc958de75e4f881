/*
 * Makes text printable for messages and turns an exception that leaves a command into an exit
 * status.
 */
#include "tool/common/Messages.h"

#include <exception>
#include <iostream>
#include <new>

#include "backends/native/Printable.h"

namespace selfshow {

std::string Printable(const std::string& text) {
    // Room for the worst case; the count that WritePrintable returns then cuts the string to what
    // was written.
    std::string out(text.size() * native::PrintableExpansion, '\0');
    out.resize(native::WritePrintable(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data(),
                                        out.size()));
    return out;
}

std::string Quoted(const std::string& text) { return "'" + Printable(text) + "'"; }

// bad_alloc is caught ahead of its base std::exception, which would otherwise take it and end in
// 70.
int RunGuarded(const std::function<int()>& command) {
    try {
        return command();
    } catch (const std::bad_alloc&) {
        std::cerr << "selfshow: out of memory\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "selfshow: internal error: " << Printable(e.what()) << "\n";
    } catch (...) {
        std::cerr << "selfshow: internal error\n";
    }
    return 70;
}

}  // namespace selfshow
