#include "backends/windows/ConsoleKeys.h"

#include "platform/CodePage.h"
#include "platform/Keys.h"

namespace selfshow::windows {

namespace {

// Virtual-key codes (WinUser.h).
constexpr uint16_t VkBack = 0x08, VkTab = 0x09, VkReturn = 0x0D, VkShift = 0x10, VkControl = 0x11, VkMenu = 0x12,
                   VkPause = 0x13, VkCapital = 0x14, VkEscape = 0x1B, VkSpace = 0x20, VkLeftWin = 0x5B,
                   VkApps = 0x5D, VkNumpad0 = 0x60, VkDecimal = 0x6E, VkF1 = 0x70, VkNumLock = 0x90,
                   VkScroll = 0x91, VkLeftShift = 0xA0, VkRightMenu = 0xA5;

struct VirtualNamedKey {
    uint16_t VirtualKey;
    int8_t Key;  // as NamedKey takes it
};
constexpr VirtualNamedKey NamedKeys[] = {
    {0x26, int8_t(Named::Up)},   {0x28, int8_t(Named::Down)},
    {0x25, int8_t(Named::Left)}, {0x27, int8_t(Named::Right)},
    {0x24, int8_t(Named::Home)}, {0x23, int8_t(Named::End)},
    {0x21, int8_t(Named::PgUp)}, {0x22, int8_t(Named::PgDn)},
    {0x2D, int8_t(Named::Ins)},  {0x2E, int8_t(Named::Del)},
};

bool IsModifierOnly(uint16_t vk) {
    return (vk >= VkShift && vk <= VkCapital) || vk == VkNumLock || vk == VkScroll || (vk >= VkLeftWin && vk <= VkApps) ||
           (vk >= VkLeftShift && vk <= VkRightMenu) || vk == VkPause;
}

// Reduces the console's separate left and right bits to one bit each for Shift, Ctrl and Alt.
uint8_t ModifierBits(uint32_t state) {
    const bool ctrl = state & (LeftCtrlPressed | RightCtrlPressed);
    const bool alt = state & (LeftAltPressed | RightAltPressed);
    // AltGr arrives as right Alt with left Ctrl: it types characters, it is no modifier.
    if ((state & RightAltPressed) && (state & LeftCtrlPressed)) return state & ShiftPressed ? ShiftBit : 0;
    return static_cast<uint8_t>((state & ShiftPressed ? ShiftBit : 0) | (alt ? AltBit : 0) |
                                (ctrl ? CtrlBit : 0));
}

// The named key or function key of a virtual key, or -1.
int NamedKeyOf(uint16_t vk) {
    for (const VirtualNamedKey& named : NamedKeys)
        if (named.VirtualKey == vk) return named.Key;
    if (vk >= VkF1 && vk < VkF1 + FunctionKeyCount) return Fn(vk - VkF1 + 1);
    return -1;
}

// Inverse of NamedKeyOf. Function keys are numbered from Fn(1) up, above the keys of the table, so
// Fn(1) gives 70h without a search. 0 means no such key.
uint16_t VirtualKeyOfNamed(int8_t key) {
    if (key >= Fn(1)) return static_cast<uint16_t>(VkF1 + key - Fn(1));
    for (const VirtualNamedKey& named : NamedKeys)
        if (named.Key == key) return named.VirtualKey;
    return 0;
}

// Setting bit 20h folds upper case onto lower; bytes from 80h keep their top bit and so fail the
// upper bound.
bool IsLetter(uint8_t ch) { return (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z'; }

}  // namespace

bool PcKeyFromConsole(const ConsoleKeyEvent& event, Key& key, const CodePage& page) {
    const uint16_t vk = event.VirtualKey;
    const uint8_t modifiers = ModifierBits(event.ControlState);
    if (IsModifierOnly(vk)) return false;
    // With Alt the keypad's digits compose a character, given when Alt is released.
    if ((modifiers & AltBit) && vk >= VkNumpad0 && vk <= VkNumpad0 + 9) return false;
    // The keypad's digits with NumLock on carry their digit; off, they are the named keys.
    if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9 && event.Char) {
        key = Key{KeypadScans[vk - VkNumpad0], static_cast<uint8_t>('0' + vk - VkNumpad0)};
        return true;
    }
    if (vk == VkDecimal && event.Char) {
        key = NamedKey(int8_t(Named::Del), 0);
        key.Char = '.';
        return true;
    }
    const int named = NamedKeyOf(vk);
    if (named >= 0) {
        key = NamedKey(static_cast<int8_t>(named), modifiers);
        return true;
    }
    if (vk == VkEscape) {
        key = EscKey;
        return true;
    }
    if (vk == VkBack && (modifiers & CtrlBit)) {
        key = Key{0x0E, 0x7F};
        return true;
    }
    if (vk == VkTab && (modifiers & ShiftBit)) {
        key = Key{0x0F, 0};
        return true;
    }
    const char16_t ch = event.Char;
    if (ch == 0) return false;
    if (ch >= 0x80) {
        uint8_t inPage = 0;
        key = Key{0, 0};
        if (!page.ByteOf(ch, inPage)) return false;
        key.Char = inPage;
        return true;
    }
    const uint8_t byte = static_cast<uint8_t>(ch);
    // Ctrl with a letter, Ctrl-H, Ctrl-I and Ctrl-M too, is that letter's key (Backspace, Tab and Enter are others).
    if ((modifiers & CtrlBit) && vk >= 'A' && vk <= 'Z' && byte == vk - 'A' + 1) {
        key = Key{UsScanCode(static_cast<uint8_t>(vk | 0x20)), byte};
        return true;
    }
    if ((modifiers & AltBit) && byte > 0x20 && byte < 0x7F) {
        key = AltKey(IsLetter(byte) ? static_cast<uint8_t>(byte | 0x20) : byte);
        return true;
    }
    // Ctrl-[ gives ESC from the bracket's key, not from the Esc key.
    key = byte == EscKey.Char ? Key{UsScanCode('['), byte} : PlainByte(byte);
    return true;
}

bool PcKeyFromAltComposition(char16_t ch, Key& key, const CodePage& page) {
    uint8_t byte = 0;
    if (ch == 0 || !page.ByteOf(ch, byte)) return false;
    key = Key{0, byte};
    return true;
}

bool ConsoleEventForKey(Key key, ConsoleKeyEvent& event, const CodePage& page) {
    event = ConsoleKeyEvent{0, 0, 0};
    if (key.Scan == EscKey.Scan && key.Char == EscKey.Char) {
        event = ConsoleKeyEvent{VkEscape, 0x1B, 0};
        return true;
    }
    if (key.Char == 0) {
        constexpr uint8_t Modifiers[] = {0, ShiftBit, CtrlBit, AltBit};
        constexpr uint32_t States[] = {0, ShiftPressed, LeftCtrlPressed, LeftAltPressed};
        for (int8_t named = 0; named < Fn(FunctionKeyCount + 1); ++named) {
            if (named == NamedKeyCount) named = Fn(1);
            for (size_t m = 0; m < sizeof Modifiers; ++m) {
                const Key pressed = NamedKey(named, Modifiers[m]);
                if (pressed.Scan != key.Scan) continue;
                event = ConsoleKeyEvent{VirtualKeyOfNamed(named), 0, States[m] | (named < Fn(1) ? EnhancedKey : 0)};
                return true;
            }
        }
        if (key.Scan == 0x0F) {
            event = ConsoleKeyEvent{VkTab, 0, ShiftPressed};
            return true;
        }
        for (uint8_t ch = 'a'; ch <= 'z'; ++ch)
            if (UsScanCode(ch) == key.Scan) {
                event = ConsoleKeyEvent{static_cast<uint16_t>(ch - 0x20), ch, LeftAltPressed};
                return true;
            }
        return false;
    }
    for (uint8_t d = 0; d < 10; ++d)
        if (key.Scan == KeypadScans[d] && key.Char == '0' + d) {
            event = ConsoleKeyEvent{static_cast<uint16_t>(VkNumpad0 + d), key.Char, 0};
            return true;
        }
    if (key.Char == '.' && key.Scan == NamedKey(int8_t(Named::Del), 0).Scan) {
        event = ConsoleKeyEvent{VkDecimal, '.', 0};
        return true;
    }
    if (key.Char == 0x7F && key.Scan == 0x0E) {
        event = ConsoleKeyEvent{VkBack, 0x7F, LeftCtrlPressed};
        return true;
    }
    if (key.Char >= 0x80) {
        event = ConsoleKeyEvent{0, page.Glyph(key.Char), 0};
        return true;
    }
    if (key.Char == EscKey.Char && key.Scan == UsScanCode('[')) {
        event = ConsoleKeyEvent{0xDB, key.Char, LeftCtrlPressed};  // VK_OEM_4, the bracket's key
        return true;
    }
    if (key.Char >= 0x01 && key.Char <= 0x1A && key.Scan == UsScanCode(static_cast<uint8_t>('a' + key.Char - 1))) {
        event = ConsoleKeyEvent{static_cast<uint16_t>('A' + key.Char - 1), key.Char, LeftCtrlPressed};
        return true;
    }
    const Key plain = PlainByte(key.Char);
    if (plain.Scan != key.Scan) return false;
    uint16_t vk = 0;
    uint32_t state = 0;
    if (key.Char == ' ') {
        vk = VkSpace;
    } else if (key.Char == 0x08) {
        vk = VkBack;
    } else if (key.Char == 0x09) {
        vk = VkTab;
    } else if (key.Char == 0x0D) {
        vk = VkReturn;
    } else if (IsLetter(key.Char) || (key.Char >= '0' && key.Char <= '9')) {
        vk = static_cast<uint16_t>(key.Char & ~0x20 & 0x7F);
        if (key.Char >= '0' && key.Char <= '9') vk = key.Char;
        if (key.Char >= 'A' && key.Char <= 'Z') state = ShiftPressed;
    }
    event = ConsoleKeyEvent{vk, key.Char, state};
    return true;
}

}  // namespace selfshow::windows
