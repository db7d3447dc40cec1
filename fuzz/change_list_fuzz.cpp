// The pending-change list against two reference models.
//
// Byte 0 chooses the usage: even = one record per offset (every insertion is
// a Remove-then-Insert as RecordChange does, half of them through RecordChange
// on a session's list), checked against a std::map as well; odd = raw
// Insert with repeated offsets, checked against a std::vector kept in list
// order. Every further pair of bytes is an operation and its offset.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "savegame/change_list.h"
#include "savegame/recording.h"

namespace {

using savegame::TChange;
using savegame::TChangeList;

using fuzz_support::Require;

// Small offsets so that they repeat, negative ones and the extremes.
std::int32_t OffsetFrom(std::uint8_t byte) {
    switch (byte) {
        case 0x7F:
            return std::numeric_limits<std::int32_t>::max();
        case 0x80:
            return std::numeric_limits<std::int32_t>::min();
        default:
            return static_cast<std::int8_t>(byte) / 4;  // -31..31
    }
}

struct Model {
    std::vector<TChange> records;  // in list order
    std::size_t cursor = 0;        // == records.size() at the end

    void Insert(const TChange& change) {
        std::size_t i = 0;
        while (i < records.size() && records[i].Offset < change.Offset) ++i;
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(i), change);
        cursor = 0;
    }
    void Remove(std::int32_t offset) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].Offset == offset) {
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        cursor = 0;
    }
    std::uint16_t IndexOf(std::int32_t offset) {
        cursor = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].Offset == offset) return static_cast<std::uint16_t>(i + 1);
        }
        return 0;
    }
    void Clear() {
        records.clear();
        cursor = 0;
    }
    bool AtEnd() const { return cursor >= records.size(); }
};

// Compares the whole list with the model by walking it from the head; leaves
// both cursors at the end.
void CheckWalk(TChangeList& list, Model& model) {
    list.Rewind();
    model.cursor = 0;
    bool havePrevious = false;
    std::int32_t previous = 0;
    for (const TChange& expected : model.records) {
        Require(!list.AtEnd());
        const TChange& got = list.Next();
        Require(got.Offset == expected.Offset && got.Value == expected.Value);
        Require(!havePrevious || previous <= got.Offset);
        havePrevious = true;
        previous = got.Offset;
        ++model.cursor;
    }
    Require(list.AtEnd());
    Require(list.Count() == model.records.size());
}

void CheckMap(const Model& model, const std::map<std::int32_t, std::uint8_t>& unique) {
    Require(model.records.size() == unique.size());
    auto it = unique.begin();
    for (const TChange& record : model.records) {
        Require(record.Offset == it->first && record.Value == it->second);
        ++it;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool uniqueUsage = (data[0] & 1) == 0;
    const savegame::NoticeFn quiet = [](const std::string&) {};

    TChangeList local;
    // Unique usage goes through a session's list so RecordChange can be mixed in.
    savegame::TSession session;
    TChangeList& list = uniqueUsage ? session.Changes : local;
    list.Init();
    Require(list.AtEnd() && list.Count() == 0);

    Model model;
    std::map<std::int32_t, std::uint8_t> unique;
    std::uint8_t nextValue = 0;

    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const std::uint8_t op = data[i];
        const std::int32_t offset = OffsetFrom(data[i + 1]);
        const TChange change{offset, static_cast<std::uint8_t>(op ^ nextValue++)};
        switch (op % 9) {
            case 0:  // insert
                if (uniqueUsage) {
                    if ((op & 0x10) != 0) {
                        savegame::RecordChange(session, change.Offset, change.Value, quiet);
                    } else {
                        if (list.Contains(change)) list.Remove(change);
                        list.Insert(change);
                    }
                    model.Remove(offset);
                    model.Insert(change);
                    unique[offset] = change.Value;
                } else {
                    list.Insert(change);
                    model.Insert(change);
                }
                break;
            case 1:  // remove
                list.Remove(change);
                model.Remove(offset);
                unique.erase(offset);
                break;
            case 2: {  // contains
                const bool got = list.Contains(change);
                Require(got == (model.IndexOf(offset) != 0));
                if (uniqueUsage) Require(got == (unique.count(offset) != 0));
                break;
            }
            case 3:  // index of
                Require(list.IndexOf(change) == model.IndexOf(offset));
                break;
            case 4:  // next
                Require(list.AtEnd() == model.AtEnd());
                if (!model.AtEnd()) {
                    const TChange& got = list.Next();
                    const TChange& expected = model.records[model.cursor++];
                    Require(got.Offset == expected.Offset && got.Value == expected.Value);
                }
                break;
            case 5:  // rewind
                list.Rewind();
                model.cursor = 0;
                break;
            case 6:  // at end
                Require(list.AtEnd() == model.AtEnd());
                break;
            case 7:  // walk the whole list
                CheckWalk(list, model);
                break;
            case 8:  // done or init
                if ((op & 0x20) != 0) {
                    list.Done();
                } else {
                    list.Init();
                }
                model.Clear();
                model.cursor = 0;
                unique.clear();
                Require(list.AtEnd() && list.Count() == 0);
                break;
        }
        Require(list.AtEnd() == model.AtEnd());
        if (uniqueUsage) CheckMap(model, unique);
    }

    CheckWalk(list, model);
    list.Done();
    Require(list.AtEnd() && list.Count() == 0);
    return 0;
}
