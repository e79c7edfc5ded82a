#pragma once
// The dress slots on the monster and the record of a worn dress. A monster wears at most one dress
// of each type; the type's word ("hat", "scarf", "glass") is part of the dress picture's name.
// The monster remembers its worn set per kind of day as a list of these records.

enum class DressType : int { Hat = 0, Scarf = 1, Glass = 2 };

struct DressInfo {
    DressType type = DressType::Hat;
    int index = 1;

    bool operator==(const DressInfo&) const = default;
};
