/*
 * Keeps byte changes in a singly linked list sorted by Offset, each node owning the next. Insert
 * and Remove walk the owning links themselves, so the head needs no special case. The cursor is a
 * bare pointer into the nodes; lookups and edits rewind it, which restarts any walk under way with
 * Next.
 */
#include "savegame/change_list.h"

#include <stdexcept>
#include <utility>

namespace savegame {

TChangeList::~TChangeList() { Done(); }

TChangeList::TChangeList(TChangeList&& other) noexcept
    : Head(std::move(other.Head)), Cursor(std::exchange(other.Cursor, nullptr)) {}

TChangeList& TChangeList::operator=(TChangeList&& other) noexcept {
    if (this != &other) {
        Done();
        Head = std::move(other.Head);
        // Moving Head leaves the nodes at their addresses, so the cursor taken over stays valid.
        Cursor = std::exchange(other.Cursor, nullptr);
    }
    return *this;
}

void TChangeList::Init() { Done(); }

void TChangeList::Done() {
    // One node at a time: letting the head's destructor chain down the list
    // would recurse once per node.
    while (Head) {
        // The next node is detached before the old head is deleted, whose destructor then finds an
        // empty link.
        Head = std::move(Head->NextNode);
    }
    Cursor = nullptr;
}

std::uint16_t TChangeList::IndexOf(const TChange& change) {
    Rewind();
    std::uint16_t index = 0;
    for (const TChangeNode* node = Head.get(); node != nullptr; node = node->NextNode.get()) {
        ++index;
        if (node->Change.Offset == change.Offset) {
            return index;
        }
    }
    return 0;
}

bool TChangeList::Contains(const TChange& change) { return IndexOf(change) != 0; }

void TChangeList::Insert(const TChange& change) {
    std::unique_ptr<TChangeNode>* link = &Head;
    while (*link && (*link)->Change.Offset < change.Offset) {
        link = &(*link)->NextNode;
    }
    *link = std::make_unique<TChangeNode>(TChangeNode{change, std::move(*link)});
    Rewind();
}

void TChangeList::Remove(const TChange& change) {
    std::unique_ptr<TChangeNode>* link = &Head;
    while (*link && (*link)->Change.Offset != change.Offset) {
        link = &(*link)->NextNode;
    }
    if (*link) {
        *link = std::move((*link)->NextNode);
    }
    // The cursor may have pointed at the record just freed.
    Rewind();
}

const TChange& TChangeList::Next() {
    if (Cursor == nullptr) {
        throw std::logic_error("TChangeList::Next at the end of the list");
    }
    // The reference holds only until this record is removed or the list emptied.
    const TChange& change = Cursor->Change;
    Cursor = Cursor->NextNode.get();
    return change;
}

std::size_t TChangeList::Count() const {
    std::size_t count = 0;
    for (const TChangeNode* node = Head.get(); node != nullptr; node = node->NextNode.get()) {
        ++count;
    }
    return count;
}

std::vector<TChange> CountedChanges(TChangeList& list) {
    std::vector<TChange> counted;
    list.Rewind();
    while (!list.AtEnd()) {
        const TChange& change = list.Next();
        // Equal offsets stand side by side, so comparing with the last one kept is enough: 5, 9, 9
        // gives 5, 9.
        if (counted.empty() || counted.back().Offset != change.Offset) counted.push_back(change);
    }
    return counted;
}

}  // namespace savegame
