// Measurements of the screen as the layout uses them.
#pragma once

// Each returns 0 when the measurement is zero or negative, which the caller
// must not divide by.
struct ScreenMetrics {
    // Physical dots per inch over the 96 of a standard display.
    static double scale(double physicalDpi) { return physicalDpi > 0.0 ? physicalDpi / 96.0 : 0.0; }
    static double inches(double millimetres) { return millimetres > 0.0 ? millimetres / 25.4 : 0.0; }
};
