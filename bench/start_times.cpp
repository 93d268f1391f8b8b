// Level starts on the shipped data, one after another as the player makes them:
//   quillora_start_times [seeds]
// For every level of the map, the starts with the seeds 1 to N (300 when not given) are
// timed, and the median and the worst start are printed, with how many scattered pieces do
// not lie free; last comes the worst start of all. Wall-clock times: on a busy machine run
// it twice and take the lower figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "shipped_levels.h"

int main(int argc, char** argv) {
    const int Seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    TShippedLevels Shipped;
    TDDForm& Form = Shipped.Form;

    double Worst = 0;
    std::string WorstStart;
    int NotFree = 0;
    for (size_t L = 0; L < Form.Game.Cards.size(); ++L) {
        Form.Game.CurrentLevel = int32_t(L);
        std::vector<double> Times;
        int LevelNotFree = 0;
        for (int Seed = 1; Seed <= Seeds; ++Seed) {
            Form.Rnd = TRandom(uint32_t(Seed));
            const auto Start = std::chrono::steady_clock::now();
            Form.StartLevel();
            Times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                    .count());
            for (size_t f = 0; f < Form.Fishkas.size(); ++f)
                LevelNotFree += !Form.LooseFishkaFits(int32_t(f));
            if (Times.back() > Worst) {
                Worst = Times.back();
                WorstStart = Form.Game.Cards[L].FileName + " seed " + std::to_string(Seed);
            }
        }
        std::sort(Times.begin(), Times.end());
        std::printf("%-12s %3zu cells %3zu pieces  median %6.2f ms  worst %6.2f ms  not free %d\n",
                    Form.Game.Cards[L].FileName.c_str(), Form.Level.Cells.size(),
                    Form.Fishkas.size(), Times[Times.size() / 2], Times.back(), LevelNotFree);
        NotFree += LevelNotFree;
    }
    std::printf("worst start %.2f ms (%s); %d scattered pieces not free\n", Worst,
                WorstStart.c_str(), NotFree);
    return NotFree == 0 ? 0 : 1;
}
