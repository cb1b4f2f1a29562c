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

private:
    std::vector<std::int32_t> m_pauses;
    std::vector<std::pair<qsizetype, QString>> m_whole; // by line, ascending
};

} // namespace sev
