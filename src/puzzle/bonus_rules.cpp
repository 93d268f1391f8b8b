// Bonus rules on the board, their pulse timing, the level's points and rank.
#include <cmath>
#include <cstdlib>

#include "shell/dd_form.h"

namespace {

// The slash keeps pairs apart: 1 and 12 would otherwise read like 11 and 2. UpdateBonusEffects
// starts pulses under this name and RemoveBonus fades them by it.
std::string BonusEffectName(const TActiveBonus& B) {
    return "BonusEffect" + std::to_string(B.Fishka1) + "/" + std::to_string(B.Fishka2);
}

// Spreads the pulses of all bonuses evenly over one period of T * sqrt(n) ticks.
void RetimeBonuses(std::vector<TActiveBonus>& Bonuses, uint16_t Timeout) {
    // Called right after a bonus is added, so N is at least 1. With 4 bonuses and a Timeout of
    // 100, Step is 50, each Period is 200 and the counters start at 50, 100, 150 and 200.
    const long double N = static_cast<long double>(Bonuses.size());
    const long double Step = Timeout / std::sqrt(N);
    for (size_t m = 0; m < Bonuses.size(); ++m) {
        Bonuses[m].Period = static_cast<int32_t>(std::llrint(N * Step));
        // The last bonus starts with Counter equal to Period and pulses on the next update; the
        // one before it follows a Step later.
        Bonuses[m].Counter = static_cast<int32_t>(std::llrint((m + 1) * Step));
    }
}

}  // namespace

// An index outside RuleLit counts as unlit, so callers may ask before CheckBonusRules has grown
// it.
bool TDDForm::IsRuleLit(int Rule) const {
    return Rule >= 0 && size_t(Rule) < RuleLit.size() && RuleLit[size_t(Rule)] != 0;
}

bool TDDForm::BonusStillEarned(const TActiveBonus& B) const {
    const auto OnLevel = [&](int32_t P) {
        return P >= 0 && size_t(P) < Fishkas.size() && Fishkas[size_t(P)].State != -1;
    };
    // Both numbers are checked first, so FishkasAdjacent is asked only about pieces that exist and
    // are on the level.
    return OnLevel(B.Fishka1) && OnLevel(B.Fishka2) && FishkasAdjacent(B.Fishka1, B.Fishka2);
}

// A bonus is lost as soon as one of its pieces leaves the board, even when it is held or
// dropped where it still touches the other.
void TDDForm::CheckBonusRules() {
    // RemoveBonus moves the next bonus into slot i, so i advances only when the bonus stays. Lost
    // bonuses go before the search below, where BonusPairExists would otherwise count them.
    for (size_t i = 0; i < Level.Bonuses.size();) {
        if (BonusStillEarned(Level.Bonuses[i]))
            ++i;
        else
            RemoveBonus(int(i));
    }
    // Growing keeps the marks already set; UpdateBonusEffects clears them.
    if (RuleLit.size() < Level.Rules.size()) RuleLit.resize(Level.Rules.size(), 0);
    for (size_t j = 0; j < Level.Rules.size(); ++j) {
        const TBonusRule& R = Level.Rules[j];
        for (size_t k = 0; k < Fishkas.size(); ++k) {
            if (!IsRotationOf(R.TypeA, Fishkas[k].Type) || Fishkas[k].State == -1) continue;
            for (size_t l = 0; l < Fishkas.size(); ++l) {
                // BonusPairExists ignores both the order of the pieces and the rule. Two pieces
                // thus hold one bonus at a time, the earliest rule in the list wins, and a rule
                // with the same type on both sides does not count the pair twice.
                if (l == k || !IsRotationOf(R.TypeB, Fishkas[l].Type) || Fishkas[l].State == -1 ||
                    !FishkasAdjacent(int32_t(k), int32_t(l)) ||
                    BonusPairExists(int32_t(k), int32_t(l)))
                    continue;
                Level.Bonuses.push_back({int32_t(j), int32_t(k), int32_t(l), 0, 0});
                if (Settings.ShowBonusEffects) {
                    StartEffect("BonusFirstTimeWork", "BonusFirstTimeWork", int32_t(k), int32_t(l));
                    // A rule lights its line once until the marks are cleared, however many pairs
                    // it finds. LightRulePanelLine moves the newest effect, so it must come
                    // straight after StartEffect.
                    if (RuleLit[j] == 0) {
                        StartEffect("UnderRuleLighting", "UnderRuleLighting", -1, -1);
                        LightRulePanelLine(int(j));
                        RuleLit[j] = 1;
                    }
                }
                // Step depends on the number of bonuses, so all of them are retimed, which also
                // restarts their counters. RemoveBonus does not retime: the rest keep their
                // periods until another bonus is added.
                RetimeBonuses(Level.Bonuses, Settings.BonusTimeout);
            }
        }
    }
    // Counted anew from the list, so lost bonuses drop out without being subtracted.
    for (TBonusRule& R : Level.Rules) R.Count = 0;
    for (const TActiveBonus& B : Level.Bonuses)
        if (B.Rule >= 0 && size_t(B.Rule) < Level.Rules.size()) ++Level.Rules[size_t(B.Rule)].Count;
    CountScores();
}

void TDDForm::CountScores() {
    // Summed before the bonuses, because kind 6 multiplies the finished total.
    Level.FragPoints = 0;
    for (size_t c = 0; c < Level.Owners.size() && c < Level.Zones.size(); ++c)
        if (Level.Owners[c] != -1) Level.FragPoints += Level.FragScoreOf(Level.Zones[c]);

    Level.BonusPoints = 0;
    int32_t N6 = 0;
    for (const TActiveBonus& B : Level.Bonuses) {
        if (B.Rule < 0 || size_t(B.Rule) >= Level.Rules.size()) continue;
        const TBonusRule& R = Level.Rules[size_t(B.Rule)];
        switch (R.Kind) {
            case 1:
                Level.BonusPoints += R.Points;
                break;
            // The cells under the bonus's own two pieces score a second time.
            case 2:
                for (size_t c = 0; c < Level.Owners.size() && c < Level.Zones.size(); ++c)
                    if (Level.Owners[c] == B.Fishka1 || Level.Owners[c] == B.Fishka2)
                        Level.BonusPoints += Level.FragScoreOf(Level.Zones[c]);
                break;
            // Kinds 3, 4 and 5 mean zones 1, 2 and 3: every occupied cell of that zone scores
            // again, whichever piece covers it.
            case 3:
            case 4:
            case 5:
                for (size_t c = 0; c < Level.Owners.size() && c < Level.Zones.size(); ++c)
                    if (Level.Owners[c] != -1 && Level.Zones[c] == R.Kind - 2)
                        Level.BonusPoints += Level.FragScoreOf(Level.Zones[c]);
                break;
            case 6:
                ++N6;
                break;
            default:
                break;
        }
    }
    // Kind 6 bonuses are settled together: with 50 FragPoints, one adds 2 * 2 * 50 = 200 and two
    // add 2 * 3 * 50 = 300.
    if (N6 > 0) Level.BonusPoints += 2 * (1 + N6) * Level.FragPoints;

    // The highest i whose threshold is reached wins: with thresholds 100, 200, 300 and 400, a sum
    // of 250 gives 2.
    for (int i = 1; i <= 4; ++i)
        if (Level.FragPoints + Level.BonusPoints >= Level.Rangs[size_t(i - 1)])
            Level.Rang = uint8_t(i);

    // A tenth of the gap between the shown and the real points, without its direction: 40 shown
    // and 100 real give 6.
    FragPointsStep = std::abs(double(Level.FragPoints) - ShownFragPoints) / 10.0;
    BonusPointsStep = std::abs(double(Level.BonusPoints) - ShownBonusPoints) / 10.0;
}

void TDDForm::RemoveBonus(int Index) {
    if (Index < 0 || size_t(Index) >= Level.Bonuses.size()) return;
    // Faded before the erase, since the effect's name is built from the entry.
    SurfEngine.FadeOutEffects(BonusEffectName(Level.Bonuses[size_t(Index)]), 20);
    Level.Bonuses.erase(Level.Bonuses.begin() + Index);
}

bool TDDForm::BonusPairExists(int32_t A, int32_t B) const {
    for (const TActiveBonus& E : Level.Bonuses)
        if ((E.Fishka1 == A && E.Fishka2 == B) || (E.Fishka1 == B && E.Fishka2 == A)) return true;
    return false;
}

void TDDForm::UpdateBonusEffects() {
    RuleLit.assign(Level.Rules.size(), 0);
    for (TActiveBonus& B : Level.Bonuses) {
        // Counter runs from 0 to Period and the pulse comes on the call after, so pulses lie
        // Period + 1 calls apart. The count goes on with effects switched off, which keeps the
        // spacing.
        if (B.Counter == B.Period) {
            if (Settings.ShowBonusEffects)
                StartEffect("BonusWork", BonusEffectName(B), B.Fishka1, B.Fishka2);
            B.Counter = 0;
        } else {
            ++B.Counter;
        }
    }
}

// Only the effect just added is moved: a type that made several leaves the others where
// they started.
void TDDForm::LightRulePanelLine(int Rule) {
    const TPoint Line = RulePanelLine(Rule);
    SurfEngine.SetEffectPos(int32_t(SurfEngine.Effects.size()) - 1, Line.X, Line.Y, 0, 0);
}

// Rule 0 sits at PosRules itself; with Y 100 and Step 20, rule 3 is at 160.
TPoint TDDForm::RulePanelLine(int Rule) const {
    return {PosRules.X, PosRules.Y + Rule * PosRules.Step};
}
