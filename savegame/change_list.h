#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace savegame {

// One byte of the saved game to be replaced.
struct TChange {
    std::int32_t Offset;
    std::uint8_t Value;
};

struct TChangeNode {
    TChange Change;
    std::unique_ptr<TChangeNode> NextNode;
};

// The pending changes, kept in ascending Offset order, with a cursor for
// walking them. Records are matched by Offset alone.
class TChangeList {
  public:
    TChangeList() = default;
    ~TChangeList();
    TChangeList(const TChangeList&) = delete;
    TChangeList& operator=(const TChangeList&) = delete;
    // The records go with their cursor; OTHER is left empty.
    TChangeList(TChangeList&& other) noexcept;
    TChangeList& operator=(TChangeList&& other) noexcept;

    // Empties the list; the cursor is at the end.
    void Init();
    // Releases every record; the cursor is at the end and the list stays usable.
    void Done();

    // 1-based position of the first record with change's Offset, or 0.
    // Leaves the cursor at the head.
    std::uint16_t IndexOf(const TChange& change);
    bool Contains(const TChange& change);
    // Links a copy in front of the first record with an Offset not below it
    // (so a repeated Offset goes first; no duplicate check). Cursor to head.
    void Insert(const TChange& change);
    // Unlinks the first record with change's Offset, if any. Cursor to head.
    void Remove(const TChange& change);

    // The record at the cursor, which then moves on. Only when !AtEnd();
    // at the end it throws std::logic_error.
    const TChange& Next();
    bool AtEnd() const { return Cursor == nullptr; }
    void Rewind() { Cursor = Head.get(); }
    std::size_t Count() const;

  private:
    std::unique_ptr<TChangeNode> Head;
    TChangeNode* Cursor = nullptr;
};

// The records of LIST from its head, in Offset order, each Offset once: of
// records with the same Offset (Insert does not refuse one) the first counts,
// the one the lookups find. Rewinds the cursor first, wherever it was left,
// and leaves it at the end.
std::vector<TChange> CountedChanges(TChangeList& list);

}  // namespace savegame
