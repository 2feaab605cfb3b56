// One run of the wizard's detection procedure on the command line's own loop:
// started, carried until the router answered or the search ended, then, when
// the router asked for it, until its set exchange is over. What a page would
// show in boxes goes to standard error.
#pragma once

#include "detect/DetectionProcedure.h"
#include "detect/DeviceRecord.h"

#include <cstdint>
#include <optional>

struct ProcedureResult {
    bool found = false;
    BYTE deviceAddress[4] = {};
    DeviceRecord record{};
};

// `parameters` as a page gives them; their deviceAddress, when set, is where
// the procedure writes the router's address. `startDelayMs` is the page's
// start delay. `timeLimitMs`, when given, ends the search early.
ProcedureResult RunDetectionProcedure(const DetectionParameters& parameters, UINT startDelayMs,
                                      std::optional<std::uint32_t> timeLimitMs);
