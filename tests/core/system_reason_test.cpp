#include "core/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The reasons file work meets read in the program's language on every machine, whatever
// locales it has; an error without words of the program's own still has a reason.
TEST(SystemReason, FileErrorsReadInTheProgramsLanguage) {
    const struct {
        int errorNumber;
        const char* reason;
    } cases[] = {
        {ENOENT, "ファイルまたはフォルダーがありません"},
        {EACCES, "アクセスが許可されていません"},
        {EISDIR, "フォルダーです"},
        {ENOSPC, "ディスクに空きがありません"},
        {EDQUOT, "ディスクの使用量が上限に達しています"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {ELOOP, "シンボリックリンクの段数が多すぎます"},
        {EFBIG, "ファイルが大きすぎます"},
        {EWOULDBLOCK, "一時的に使えません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorNumber);
        EXPECT_EQ(SystemReason(c.errorNumber), c.reason);
    }
    const std::string other = SystemReason(EDOM);
    EXPECT_FALSE(other.empty());
    EXPECT_EQ(SystemReason(EDOM), other);
}

}  // namespace
