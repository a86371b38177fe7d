#include "quil/QuilTabOrder.h"

#include "quil/QuilTabWord.h"

namespace quil::tab {
namespace {

// Position of a member in tab order: tab index first, then member order, so that two
// members with the same index are visited one after the other rather than in turn forever.
long long Key(const Candidate* members, int index) {
    return (static_cast<long long>(members[index].tabWord & kQuilTabIndexMask) << 16) | index;
}

bool Eligible(const Candidate& member) { return (member.tabWord & kQuilTabStop) && member.canFocus; }

}  // namespace

int Next(const Candidate* members, int count, int current, Direction direction) {
    const bool hasCurrent = current >= 0 && current < count;
    const long long from = hasCurrent ? Key(members, current) : -1;
    int best = -1, wrap = -1;
    for (int i = 0; i < count; ++i) {
        if (i == current || !Eligible(members[i])) continue;
        const long long key = Key(members, i);
        if (direction == Direction::Forward) {
            if ((!hasCurrent || key > from) && (best < 0 || key < Key(members, best))) best = i;
            if (wrap < 0 || key < Key(members, wrap)) wrap = i;
        } else {
            if ((!hasCurrent || key < from) && (best < 0 || key > Key(members, best))) best = i;
            if (wrap < 0 || key > Key(members, wrap)) wrap = i;
        }
    }
    return best >= 0 ? best : wrap;
}

int First(const Candidate* members, int count) { return Next(members, count, -1, Direction::Forward); }

}  // namespace quil::tab
