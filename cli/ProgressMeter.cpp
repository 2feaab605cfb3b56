#include "cli/ProgressMeter.h"

namespace {
constexpr int kBarWidth = 40;
}

ProgressMeter::ProgressMeter(std::FILE* out, std::string label, std::uint64_t total, bool asBar)
    : m_out(out), m_label(std::move(label)), m_total(total), m_asBar(asBar)
{
    Show();
}

ProgressMeter::~ProgressMeter() { Finish(false); }

int ProgressMeter::Percent() const
{
    if (m_total == 0 || m_done >= m_total)
        return m_total == 0 ? 0 : 100;
    return static_cast<int>(m_done * 100 / m_total);
}

void ProgressMeter::Add(std::uint64_t bytes)
{
    m_done += bytes;
    // 100 % only once the router has answered: the request's own headers
    // count too, so the bytes reach the image's size a little early.
    if (Percent() < 100)
        Show();
}

void ProgressMeter::Finish(bool complete)
{
    if (m_finished)
        return;
    m_finished = true;
    if (complete) {
        m_done = m_total > 0 ? m_total : 1;
        m_total = m_total > 0 ? m_total : 1;
        Show();
    }
    if (m_out && m_asBar)
        std::fputc('\n', m_out);
    if (m_out)
        std::fflush(m_out);
}

void ProgressMeter::Show()
{
    if (!m_out)
        return;
    int percent = Percent();
    // A log gets a line per tenth; a bar moves with every percent.
    if (!m_asBar && percent != 100)
        percent -= percent % 10;
    if (percent == m_shown)
        return;
    m_shown = percent;
    if (m_asBar) {
        int filled = percent * kBarWidth / 100;
        std::fprintf(m_out, "\r%s [%s%s] %3d%%", m_label.c_str(), std::string(filled, '#').c_str(),
                     std::string(kBarWidth - filled, ' ').c_str(), percent);
    } else {
        std::fprintf(m_out, "%s %d%%\n", m_label.c_str(), percent);
    }
    std::fflush(m_out);
}
