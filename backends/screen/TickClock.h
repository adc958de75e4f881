#pragma once
// The PC's time-of-day tick count on the back ends whose clock keeps real
// time (the terminal and Windows): the timer's 1.193182 MHz input divided by
// 65536, counted from when the back end's clock began. Each back end brings
// its clock (`elapsed()`: the microseconds since it began) and its way to
// sleep (`sleep(ms)`: back after ms milliseconds, or sooner when a key or a
// signal comes); the count and its pacing are the same on both. Freestanding.
#include <stdint.h>

namespace selfshow {

constexpr uint32_t TimerHz = 1193182;
constexpr uint32_t TimerDivisor = 65536;

// The tick count a time after the count began, and the first microsecond of
// a tick (rounded up).
constexpr uint32_t TicksAfterMicroseconds(uint64_t microseconds) {
    return static_cast<uint32_t>(microseconds * TimerHz / (uint64_t{TimerDivisor} * 1000000));
}
constexpr uint64_t MicrosecondOfTick(uint64_t tick) {
    return (tick * TimerDivisor * 1000000 + TimerHz - 1) / TimerHz;
}
static_assert(TicksAfterMicroseconds(MicrosecondOfTick(18)) == 18 && TicksAfterMicroseconds(MicrosecondOfTick(18) - 1) == 17);
// How long to sleep, in whole milliseconds rounded up, for the tick after
// `tick` to have begun at elapsedUs; 0 when it has.
constexpr uint32_t MillisecondsUntilTickAfter(uint32_t tick, uint64_t elapsedUs) {
    const uint64_t nextUs = MicrosecondOfTick(uint64_t{tick} + 1);
    return nextUs <= elapsedUs ? 0 : static_cast<uint32_t>((nextUs - elapsedUs + 999) / 1000);
}
static_assert(MillisecondsUntilTickAfter(0, 0) == 55 && MillisecondsUntilTickAfter(0, MicrosecondOfTick(1)) == 0);

class TickClock {
public:
    // ReadTickCount: the count now. The viewer reads it again and again while
    // it waits for the next tick; a read that finds the count where the last
    // one left it sleeps until the next tick begins, so that loop does not spin.
    template <class Elapsed, class Sleep>
    uint32_t Read(Elapsed elapsed, Sleep sleep) {
        uint32_t now = TicksAfterMicroseconds(elapsed());
        if (now == LastTick) {
            SleepUntilTickAfter(now, elapsed, sleep);
            now = TicksAfterMicroseconds(elapsed());
        }
        LastTick = now;
        return now;
    }

    // A TestKeyboard that finds no key sleeps until the next tick (or a key),
    // so that the viewer's polling loops do not spin either.
    template <class Elapsed, class Sleep>
    static void SleepUntilNextTick(Elapsed elapsed, Sleep sleep) {
        SleepUntilTickAfter(TicksAfterMicroseconds(elapsed()), elapsed, sleep);
    }

private:
    template <class Elapsed, class Sleep>
    static void SleepUntilTickAfter(uint32_t tick, Elapsed elapsed, Sleep sleep) {
        if (const uint32_t wait = MillisecondsUntilTickAfter(tick, elapsed())) sleep(wait);
    }

    uint32_t LastTick = 0;
};

}  // namespace selfshow
