/*
 * Probes the PIG sets under PigDir and selects one of those found: the set usePig names, else the
 * first present in PigSets order.
 */
#pragma once
// Template part of Commands.h.

namespace corvane::preview {

template <typename FileOpens>
void choosePigSet(QuibState& state, const std::string& usePig, FileOpens fileOpens)
{
    state.GotPigDir = 0;
    state.setPresent.fill(false);
    if (state.PigDir.empty())
        return;
    for (std::size_t i = 0; i < PigSets.size(); ++i) {
        if (fileOpens(state.PigDir + PigSets[i].file)) {
            state.setPresent[i] = true;
            state.GotPigDir = 1;
        }
    }
    if (!state.GotPigDir)
        return;
    // Only the first character of usePig counts: "3" selects fire.pig if that file opened, and a
    // choice without a present set falls through to the loop below.
    if (!usePig.empty())
        for (std::size_t i = 0; i < PigSets.size(); ++i)
            if (usePig[0] == PigSets[i].usePig && state.setPresent[i]) {
                selectPigSet(state, i);
                return;
            }
    for (std::size_t i = 0; i < PigSets.size(); ++i)
        if (state.setPresent[i]) {
            selectPigSet(state, i);
            return;
        }
}

} // namespace corvane::preview
