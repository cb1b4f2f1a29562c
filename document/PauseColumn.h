#pragma once
// The pause column of a walk's undo step.
#include "document/NoteList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sev {

// Lines 0..size()-1 as they stood before a walk rewrote their pauses: the
// number where the pause was written plainly ("05=120" keeps 120), the whole
// old line where it was not ("05=+7", "05=$1F", "5", "").
class PauseColumn {
public:
    void reserve(qsizetype n) { m_pauses.reserve(std::size_t(n)); }
    // The next line, as it is before the walk rewrites it.
    void add(const QString &line);
    qsizetype size() const { return qsizetype(m_pauses.size()); }
    // Puts lines 0..size()-1 back. A walk keeps the first three characters
    // of a line whose pause it could write plainly, so the current line
    // gives the head.
    void restore(NoteList &list) const;
    std::size_t bytes() const;

    // Its parts as kept, for writing it down and reading it back: the
    // number of every line (0 for those kept whole) and the whole lines.
    const std::vector<std::int32_t> &pauses() const { return m_pauses; }
    const std::vector<std::pair<qsizetype, QString>> &wholeLines() const { return m_whole; }
    // Whole lines must come by ascending line, each below size().
    void addPause(std::int32_t pause) { m_pauses.push_back(pause); }
    void addWholeLine(qsizetype k, const QString &line) { m_whole.emplace_back(k, line); }

private:
    std::vector<std::int32_t> m_pauses;
    std::vector<std::pair<qsizetype, QString>> m_whole; // by line, ascending
};

// The step a walk took at each line, as runs: the step changes only when the
// user sets a new one while the walk runs, so a walk over a million lines
// usually keeps one pair here.
class StepRuns {
public:
    // Line k (the next after the last one added) took `step`.
    void add(qsizetype k, std::int32_t step)
    {
        if (m_runs.empty() || m_runs.back().second != step)
            m_runs.emplace_back(k, step);
    }
    // Reads the steps back line by line, from line 0 up.
    class Reader {
    public:
        explicit Reader(const StepRuns &r) : m_r(r) {}
        std::int32_t at(qsizetype k)
        {
            while (m_next < m_r.m_runs.size() && m_r.m_runs[m_next].first <= k)
                m_step = m_r.m_runs[m_next++].second;
            return m_step;
        }
    private:
        const StepRuns &m_r;
        std::size_t m_next = 0;
        std::int32_t m_step = 0;
    };
    std::size_t bytes() const { return m_runs.capacity() * sizeof(m_runs[0]); }
    const std::vector<std::pair<qsizetype, std::int32_t>> &runs() const { return m_runs; }

private:
    std::vector<std::pair<qsizetype, std::int32_t>> m_runs; // first line of each run, ascending
};

} // namespace sev
