#include "in_place_list_model.h"

namespace kiosk::detail {

std::vector<bool> longestRisingRun(const std::vector<qsizetype>& positions) {
    // Patience sorting: tails[k] is the entry ending the best rising run of length k + 1 found so
    // far; each entry remembers the entry before it in its run.
    std::vector<size_t> tails;
    std::vector<qsizetype> before(positions.size(), -1);
    for (size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] < 0)
            continue;
        const auto place = std::lower_bound(tails.begin(), tails.end(), positions[i],
                                            [&positions](size_t entry, qsizetype position) {
                                                return positions[entry] < position;
                                            });
        if (place != tails.begin())
            before[i] = qsizetype(*(place - 1));
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<bool> inRun(positions.size(), false);
    for (qsizetype entry = tails.empty() ? -1 : qsizetype(tails.back()); entry >= 0; entry = before[size_t(entry)])
        inRun[size_t(entry)] = true;
    return inRun;
}

} // namespace kiosk::detail
