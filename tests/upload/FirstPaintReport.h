// For the start-up probes: once the first window has been painted whole, the
// process writes "painted <CLOCK_MONOTONIC ns> <width> <height>" to standard
// output and ends at once.
#pragma once

// Call after the application object exists, before any window is shown.
void ReportFirstPaint();
