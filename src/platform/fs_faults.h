// Test-only fault injection for the file layer: the reliability tests make its operations fail as
// a full disk, a read-only folder or a vanished file would. The program never sets a hook.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace domicra::fs::faults {

enum class Op { OpenRead, OpenWrite, Write, Sync, Close, Rename, MakeFolder };

// Called before each operation with the path it concerns; returns 0 to let it run or an errno to
// make it fail with that error. For Write, *bytes may be lowered so that only part is written
// (the layer offers the rest again, as after a short write); lowered to 0 it fails with ENOSPC.
using Hook = std::function<int(Op op, std::string_view path, std::size_t* bytes)>;

// Installs the hook for the whole process; an empty one ends the injection. While a hook is set,
// copies go through read and write so that every byte passes it.
void SetHook(Hook hook);

}  // namespace domicra::fs::faults
