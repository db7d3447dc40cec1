# What the POSIX system being built for offers beyond POSIX. Each Linux extra
# is looked for here and used where it is found, with a portable path beside
# it in the code (platform.h names them):
#   FICLONERANGE      the unchanged stretches of a copy sharing the saved game's
#                     disk blocks where the file system can (btrfs, XFS);
#                     elsewhere they are read and written through the buffer
#   fallocate         the copy's room on the disk set aside before its bytes
#                     are written (not on tmpfs, told by fstatfs); elsewhere
#                     each write finds its own
#   sync_file_range   the disk started on a copy while it is made; elsewhere
#                     the final fsync does all of it
#   sigtimedwait      a held signal taken back without waiting; elsewhere
#                     sigpending, then sigwait on the one known to be there
#   SIGRTMIN..MAX     the real-time signals held and handled like the others
#   init_priority     the heap handler installed before every static object;
#                     elsewhere first thing in main()
#   --gc-sections     the code nothing calls left out of the program
#                     (-dead_strip where the linker has that instead)
#   -z pack-relative-relocs
#                     the addresses the loader moves at start kept as a bitmap
#                     (DT_RELR) instead of 24 bytes each: 80 KiB fewer pages
#                     read in and resident at each start
# PARTYEDIT_PORTABLE_POSIX=ON leaves every extra out, so that the code a Mac
# or a BSD compiles is built and tested on Linux too.
# PARTYEDIT_SHARED_BLOCKS=OFF leaves out only the sharing of blocks: the writer
# then reads and writes every stretch itself.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

option(PARTYEDIT_PORTABLE_POSIX "Build the portable POSIX paths only, without the Linux extras" OFF)
option(PARTYEDIT_SHARED_BLOCKS "Share the blocks of unchanged stretches (FICLONERANGE) where the system has it" ON)

set(PARTYEDIT_HAVE_FICLONERANGE 0)
set(PARTYEDIT_HAVE_FALLOCATE 0)
set(PARTYEDIT_HAVE_SYNC_FILE_RANGE 0)
set(PARTYEDIT_HAVE_MAP_POPULATE 0)
set(PARTYEDIT_HAVE_SIGTIMEDWAIT 0)
set(PARTYEDIT_HAVE_REALTIME_SIGNALS 0)
set(PARTYEDIT_HAVE_INIT_PRIORITY 0)
set(PARTYEDIT_DEAD_CODE_LINK_FLAG "")
set(PARTYEDIT_PACKED_RELOCS_LINK_FLAG "")

# 1 into VAR when SOURCE compiles (and links) without a warning.
function(partyedit_check var source)
  set(CMAKE_REQUIRED_FLAGS "-Werror")
  check_cxx_source_compiles("${source}" ${var}_FOUND)
  if(${var}_FOUND)
    set(${var} 1 PARENT_SCOPE)
  endif()
endfunction()

# FLAG into VAR when the linker takes it.
function(partyedit_link_flag var flag)
  string(MAKE_C_IDENTIFIER "PARTYEDIT_LINKER${flag}" found)
  check_linker_flag(CXX "${flag}" ${found})
  if(${found})
    set(${var} "${flag}" PARENT_SCOPE)
  endif()
endfunction()

if(NOT WIN32 AND NOT PARTYEDIT_PORTABLE_POSIX)
  if(PARTYEDIT_SHARED_BLOCKS)
    partyedit_check(PARTYEDIT_HAVE_FICLONERANGE "
      #include <linux/fs.h>
      #include <sys/ioctl.h>
      int main() { file_clone_range range{}; range.src_fd = 0; return ioctl(1, FICLONERANGE, &range); }")
  endif()
  partyedit_check(PARTYEDIT_HAVE_FALLOCATE "
    #include <fcntl.h>
    #include <linux/magic.h>
    #include <sys/vfs.h>
    int main() {
      struct statfs system {};
      if (fstatfs(1, &system) == 0 && system.f_type == TMPFS_MAGIC) return 1;
      return fallocate(1, FALLOC_FL_KEEP_SIZE, 0, 1);
    }")
  partyedit_check(PARTYEDIT_HAVE_SYNC_FILE_RANGE "
    #include <fcntl.h>
    int main() { return sync_file_range(1, 0, 1, SYNC_FILE_RANGE_WRITE); }")
  partyedit_check(PARTYEDIT_HAVE_MAP_POPULATE "
    #include <sys/mman.h>
    int main() { return mmap(nullptr, 1, PROT_READ, MAP_SHARED | MAP_POPULATE, 0, 0) == MAP_FAILED; }")
  partyedit_check(PARTYEDIT_HAVE_SIGTIMEDWAIT "
    #include <signal.h>
    int main() { sigset_t set; sigemptyset(&set); const timespec now{}; return sigtimedwait(&set, nullptr, &now); }")
  partyedit_check(PARTYEDIT_HAVE_REALTIME_SIGNALS "
    #include <signal.h>
    int main() { return SIGRTMAX - SIGRTMIN; }")
endif()
if(NOT PARTYEDIT_PORTABLE_POSIX)
  partyedit_check(PARTYEDIT_HAVE_INIT_PRIORITY "
    struct T { T() {} };
    [[gnu::init_priority(101)]] T t;
    int main() { return 0; }")
  partyedit_link_flag(PARTYEDIT_DEAD_CODE_LINK_FLAG "-Wl,--gc-sections")
  if(NOT WIN32)
    partyedit_link_flag(PARTYEDIT_PACKED_RELOCS_LINK_FLAG "-Wl,-z,pack-relative-relocs")
  endif()
endif()
if(NOT PARTYEDIT_DEAD_CODE_LINK_FLAG)
  partyedit_link_flag(PARTYEDIT_DEAD_CODE_LINK_FLAG "-Wl,-dead_strip")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/platform.h.in ${PARTYEDIT_GENERATED_DIR}/partyedit/platform.h @ONLY)
