#include "music/Usul.h"

namespace sev {

namespace {

using enum Stroke;

// Strong düm on the heavy units, tek on the lighter ones, ke where a tek's
// time is split in two. The aksak family is a sofyan (düm te ke) followed by
// a türk aksağı; devr-i hindi is a semai followed by a sofyan.
constexpr UsulStroke NimSofyan[] = {{0, Dum}, {1, Tek}};
constexpr UsulStroke Sofyan[] = {{0, Dum}, {2, Tek}, {3, Ke}};
constexpr UsulStroke Duyek[] = {{0, Dum}, {1, Tek}, {3, Tek}, {4, Dum}, {6, Tek}};
constexpr UsulStroke Semai[] = {{0, Dum}, {1, Tek}, {2, Tek}};
constexpr UsulStroke YurukSemai[] = {{0, Dum}, {1, Tek}, {2, Ke}, {3, Dum}, {4, Tek}};
constexpr UsulStroke TurkAksagi[] = {{0, Dum}, {2, Tek}, {4, Tek}};
constexpr UsulStroke DevriHindi[] = {{0, Dum}, {1, Tek}, {2, Tek}, {3, Dum}, {5, Tek}, {6, Ke}};
constexpr UsulStroke Aksak[] = {{0, Dum}, {2, Tek}, {3, Ke}, {4, Dum}, {6, Tek}, {8, Tek}};
constexpr UsulStroke Curcuna[] = {{0, Dum}, {2, Tek}, {3, Dum}, {5, Tek}, {7, Tek}, {9, Ke}};

} // namespace

const std::array<Usul, UsulCount> &usulTable()
{
    static const std::array<Usul, UsulCount> table = {{
        {"nim_sofyan", 2, 4, NimSofyan},
        {"sofyan", 4, 4, Sofyan},
        {"duyek", 8, 8, Duyek},
        {"semai", 3, 4, Semai},
        {"yuruk_semai", 6, 8, YurukSemai},
        {"turk_aksagi", 5, 8, TurkAksagi},
        {"devri_hindi", 7, 8, DevriHindi},
        {"aksak", 9, 8, Aksak},
        {"agir_aksak", 9, 4, Aksak},
        {"curcuna", 10, 8, Curcuna},
    }};
    return table;
}

int usulIndex(std::string_view id)
{
    const auto &t = usulTable();
    for (int i = 0; i < UsulCount; ++i)
        if (t[std::size_t(i)].id == id)
            return i;
    return -1;
}

} // namespace sev
