#pragma once
// The check of a written copy before it replaces anything: the copy is read
// back and compared with the saved game, read again, with the changes in
// place.
//
// What is read back is what the system returns after the sync (its cache as
// much as the disk), not the disk's surface: it catches a copy the layers
// below got wrong (shared blocks that came back with other data, a write
// that went short), not a disk that later forgets.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/file_ops.h"
#include "runtime/sha256.h"
#include "savegame/change_list.h"
#include "savegame/patched_copy.h"

namespace savegame {

// Puts into BLOCK, which holds the bytes [BEGIN, END) of the saved game, the
// values of CHANGES (in order of offset, one for each: CountedChanges) from
// index NEXT on that lie before END; NEXT ends past them. Records before
// BEGIN change nothing.
void PatchStretch(std::uint8_t* block, std::int64_t begin, std::int64_t end,
                  const std::vector<TChange>& changes, std::size_t& next);

// Reads the copy back through OUT and the saved game again through IN (both
// by offset, through OPS, in large blocks) and compares: OUT must hold
// exactly the SIZE bytes of IN with CHANGES in place. A difference anywhere,
// or another length, is a CopyMismatch (error EIO); a failed read of the
// copy is ReadBack, of the saved game Read; a saved game shorter than SIZE
// is SourceChanged. DIGEST, when given, hears every byte of the copy as read.
TCopyOutcome ReadBackCopy(rt::TFileOps& ops, int in, int out, std::int64_t size,
                          const std::vector<TChange>& changes, rt::TSha256* digest = nullptr);

}  // namespace savegame
