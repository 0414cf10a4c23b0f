#include "in_place_list_model.h"

namespace kiosk::detail {

std::vector<bool> longestRisingRun(const std::vector<qsizetype>& positions) {
    // Patience sorting: tails[k] is the entry ending the best rising run of length k + 1 found so
    // far, tailPositions[k] its position (searched in place of a look-up per step); each entry
    // remembers the entry before it in its run.
    std::vector<size_t> tails;
    std::vector<qsizetype> tailPositions;
    std::vector<qsizetype> before(positions.size(), -1);
    for (size_t i = 0; i < positions.size(); ++i) {
        const qsizetype position = positions[i];
        if (position < 0)
            continue;
        // Mostly rising: most entries lengthen the longest run, with no search.
        const auto place = !tailPositions.empty() && position > tailPositions.back()
                               ? tailPositions.end()
                               : std::lower_bound(tailPositions.begin(), tailPositions.end(), position);
        const size_t length = size_t(place - tailPositions.begin());
        if (length > 0)
            before[i] = qsizetype(tails[length - 1]);
        if (length == tails.size()) {
            tails.push_back(i);
            tailPositions.push_back(position);
        } else {
            tails[length] = i;
            tailPositions[length] = position;
        }
    }
    std::vector<bool> inRun(positions.size(), false);
    for (qsizetype entry = tails.empty() ? -1 : qsizetype(tails.back()); entry >= 0; entry = before[size_t(entry)])
        inRun[size_t(entry)] = true;
    return inRun;
}

} // namespace kiosk::detail
