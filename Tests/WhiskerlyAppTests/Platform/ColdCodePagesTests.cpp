#include "Platform/ColdCodePages.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(ColdCodePages, OnlyReadOnlyFileMappingsAreHandedBack) {
    const QByteArray maps =
        "55d0a000-55d0b000 r--p 00000000 08:01 1234   /usr/bin/mewtide\n"
        "55d0b000-55d0f000 r-xp 00001000 08:01 1234   /usr/bin/mewtide\n"
        "55d0f000-55d10000 rw-p 00005000 08:01 1234   /usr/bin/mewtide\n"
        "55d10000-55d20000 rw-p 00000000 00:00 0      [heap]\n"
        "7f0000000000-7f0000021000 rw-p 00000000 00:00 0 \n"
        "7f1000000000-7f1000100000 r--s 00000000 00:05 77     /memfd:wayland (deleted)\n"
        "7f2000000000-7f2000010000 r--s 00000000 08:01 88     /var/cache/fontconfig/abc.cache-8\n"
        "7f3000000000-7f3000001000 ---p 00000000 08:01 99     /usr/lib/libx.so\n"
        "7ffd0000-7ffd1000 r-xp 00000000 00:00 0      [vdso]\n"
        "garbage line\n"
        "zz-yy r-xp 00000000 08:01 5 /usr/lib/bad.so\n";
    const std::vector<ColdCodePages::Range> expected{
        {0x55d0a000, 0x55d0b000}, {0x55d0b000, 0x55d0f000}};
    EXPECT_EQ(ColdCodePages::readOnlyFileMappings(maps), expected);
}

TEST(ColdCodePages, ThisProcessHandsBackItsCodeAndRunsOn) {
    const auto resident = ColdCodePages::residentKilobytes();
    ASSERT_TRUE(resident);
    EXPECT_GT(*resident, 1000) << "a test process with Qt loaded";
    const auto advised = ColdCodePages::release();
    if (!advised) GTEST_SKIP() << "this kernel has no MADV_PAGEOUT";
    EXPECT_GT(*advised, *resident * 1024 / 4) << "the code of every library, at least a share of what is resident";
    // The code handed back runs again: the same parse gives the same answer.
    EXPECT_EQ(ColdCodePages::readOnlyFileMappings("1000-2000 r-xp 0 08:01 1 /x\n").size(), 1u);
}

}  // namespace
