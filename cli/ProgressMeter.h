// Upload progress on standard error: a bar redrawn in place on a terminal,
// a line per new tenth otherwise (logs, pipes), nothing at all
// when nobody should see it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class ProgressMeter {
public:
    // `total` bytes make 100 %; more are shown as 100 %.
    ProgressMeter(std::FILE* out, std::string label, std::uint64_t total, bool asBar);
    ~ProgressMeter();

    void Add(std::uint64_t bytes);
    // Shows 100 % (on success) and ends the bar's line.
    void Finish(bool complete);

    int Percent() const;

private:
    void Show();

    std::FILE* m_out;
    std::string m_label;
    std::uint64_t m_total;
    std::uint64_t m_done = 0;
    bool m_asBar;
    int m_shown = -1;
    bool m_finished = false;
};
