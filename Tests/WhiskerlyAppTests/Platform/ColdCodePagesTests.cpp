#include "Platform/ColdCodePages.h"

#include <gtest/gtest.h>

#include <string>

using namespace whiskerly;

namespace {

TEST(ColdCodePages, OnlyReadOnlyFileMappingsAreHandedBackAndWrittenOnesAreMarked) {
    const QByteArray smaps =
        "55d0a000-55d0b000 r--p 00000000 08:01 1234   /usr/bin/mewtide\n"
        "Rss:                   4 kB\n"
        "Anonymous:             0 kB\n"
        "VmFlags: rd mr mw me dw\n"
        "55d0b000-55d0f000 r-xp 00001000 08:01 1234   /usr/bin/mewtide\n"
        "Anonymous:             0 kB\n"
        "VmFlags: rd ex mr mw me dw\n"
        // Relocated read-only data: its pages were written before the loader made it read-only.
        "55d0f000-55d10000 r--p 00005000 08:01 1234   /usr/bin/mewtide\n"
        "Rss:                   4 kB\n"
        "Anonymous:             4 kB\n"
        "55d10000-55d11000 rw-p 00006000 08:01 1234   /usr/bin/mewtide\n"
        "Anonymous:             4 kB\n"
        "55d11000-55d20000 rw-p 00000000 00:00 0      [heap]\n"
        "Anonymous:            60 kB\n"
        "7f0000000000-7f0000021000 rw-p 00000000 00:00 0 \n"
        "Anonymous:           132 kB\n"
        "7f1000000000-7f1000100000 r--s 00000000 00:05 77     /memfd:wayland (deleted)\n"
        "7f2000000000-7f2000010000 r--s 00000000 08:01 88     /var/cache/fontconfig/abc.cache-8\n"
        "7f3000000000-7f3000001000 ---p 00000000 08:01 99     /usr/lib/libx.so\n"
        "Anonymous:             0 kB\n"
        "7ffd0000-7ffd1000 r-xp 00000000 00:00 0      [vdso]\n"
        "garbage line\n"
        "zz-yy r-xp 00000000 08:01 5 /usr/lib/bad.so\n"
        // A mapping without its field lines (a file cut short) counts as read from its file.
        "7f4000000000-7f4000002000 r--p 00000000 08:01 66     /usr/share/fonts/a.ttf\n";
    const std::vector<ColdCodePages::Range> expected{{0x55d0a000, 0x55d0b000, false},
                                                     {0x55d0b000, 0x55d0f000, false},
                                                     {0x55d0f000, 0x55d10000, true},
                                                     {0x7f4000000000, 0x7f4000002000, false}};
    EXPECT_EQ(ColdCodePages::readOnlyFileMappings(smaps), expected);
}

// Read through a volatile pointer so that the compiler reads the table from memory after the
// release instead of folding it in.
const char* const relocatedNames[] = {"whiskers", "paws", "tail"};
const char* const* volatile relocatedTable = relocatedNames;

TEST(ColdCodePages, ThisProcessHandsBackItsCodeAndRunsOn) {
    const auto resident = ColdCodePages::residentKilobytes();
    ASSERT_TRUE(resident);
    EXPECT_GT(*resident, 1000) << "a test process with Qt loaded";
    const auto advised = ColdCodePages::release();
    if (!advised) GTEST_SKIP() << "this kernel cannot hand pages back";
    EXPECT_GT(*advised, *resident * 1024 / 4) << "the code of every library, at least a share of what is resident";
    // The pointer table lives in relocated read-only data: dropped instead of paged out it
    // would come back from the file unrelocated.
    EXPECT_EQ(std::string(relocatedTable[1]), "paws");
    EXPECT_EQ(std::string(relocatedTable[2]), "tail");
    // The code handed back runs again: the same parse gives the same answer.
    EXPECT_EQ(ColdCodePages::readOnlyFileMappings("1000-2000 r-xp 0 08:01 1 /x\n").size(), 1u);
    const auto after = ColdCodePages::residentKilobytes();
    ASSERT_TRUE(after);
    EXPECT_LT(*after, *resident) << "pages this process alone no longer maps leave its resident set";
}

}  // namespace
