// One run of the wizard's detection procedure on a hidden window: started,
// carried by the message loop until the router answered or the search ended,
// then, when the router asked for it, until its set exchange is over.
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
