#pragma once

// What one metered buffer hands to the views: the smoothed level and zero-crossing rate, and
// the buffer's own peak for the waveform.
struct AudioLevelReading {
    float level = 0;
    float frequency = 0;
    float peak = 0;
};
