// The keyboard and the tick clock on the Windows console: keys from the
// console's input events, ticks from the performance counter at the PC's rate.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/ConsoleKeys.h"
#include "backends/windows/Win32.h"

namespace selfshow::windows {

// One console event: a key press into the queue, a size change noted.
void WindowsPc::TakeEvent(bool wait) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!wait) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(Input, &waiting) || waiting == 0) return;
    }
    if (!ReadConsoleInputW(Input, &record, 1, &got) || got == 0) {
        EndProgram(0);  // the console went away: nothing more can be read or shown
    }
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        if (TakenOver && !Passthrough && ConsoleLargeEnough()) FitToWindow();
        return;
    }
    if (record.EventType != KEY_EVENT) return;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    Key key{};
    if (!k.bKeyDown) {
        // Alt released after keypad digits carries the character they composed.
        if (k.wVirtualKeyCode == VK_MENU && PcKeyFromAltComposition(static_cast<char16_t>(k.uChar.UnicodeChar), key, Page) &&
            QueueLength < QueuedKeys)
            Queue[QueueLength++] = key;
        return;
    }
    if (!PcKeyFromConsole(ConsoleKeyEvent{k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                                          k.dwControlKeyState},
                          key, Page))
        return;
    for (WORD i = 0; i < (k.wRepeatCount ? k.wRepeatCount : 1) && QueueLength < QueuedKeys; ++i)
        Queue[QueueLength++] = key;
}

// Everything the console holds now; whether a key is queued.
bool WindowsPc::TakeWaitingEvents() {
    DWORD waiting = 0;
    while (QueueLength == 0 && GetNumberOfConsoleInputEvents(Input, &waiting) && waiting > 0) TakeEvent(false);
    return QueueLength > 0;
}

Key WindowsPc::ReadKeyboard() {
    for (;;) {
        Repaint();
        if (TakeWaitingEvents()) break;
        if (WaitForSingleObject(Input, INFINITE) == WAIT_FAILED) EndProgram(0);  // the console went away
    }
    const Key key = Queue[0];
    DropOldestKey();
    return key;
}

void WindowsPc::DropOldestKey() {
    for (size_t i = 1; i < QueueLength; ++i) Queue[i - 1] = Queue[i];
    --QueueLength;
}

bool WindowsPc::TestKeyboard(Key& waiting) {
    Repaint();
    if (!TakeWaitingEvents()) {
        // Nothing yet: sleep until a key comes or the clock ticks, so polling loops do not spin.
        TickClock::SleepUntilNextTick([this] { return ElapsedMicroseconds(); },
                                      [this](uint32_t ms) { WaitForSingleObject(Input, ms); });
        if (!TakeWaitingEvents()) return false;
    }
    waiting = Queue[0];
    return true;
}

uint64_t WindowsPc::ElapsedMicroseconds() const {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    const int64_t elapsed = count.QuadPart - StartCount;
    // In two steps, so that days of counts at 10 MHz do not overflow.
    const int64_t seconds = elapsed / CountsPerSecond, rest = elapsed % CountsPerSecond;
    return static_cast<uint64_t>(seconds * 1000000 + rest * 1000000 / CountsPerSecond);
}

uint32_t WindowsPc::ReadTickCount() {
    Repaint();
    return Ticks.Read([this] { return ElapsedMicroseconds(); }, [](uint32_t ms) { Sleep(ms); });
}

}  // namespace selfshow::windows
