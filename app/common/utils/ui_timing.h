#pragma once
// The one place the durations of interface timers and animations pass through,
// so tests can run them faster.

class UiTiming {
public:
    // `baseMs` scaled by the current factor; a positive duration never drops to 0.
    static int ms(int baseMs);
    static double scale();
    // 1 in the application; tests shorten everything with a smaller factor.
    static void setScale(double factor);
};
