#include "core/system_reason.h"

#include <locale.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

struct Reason {
    int errorNumber;
    std::string_view text;
};

// The words come first, ahead of the system's catalogue, so that a message reads the same on
// every machine, whatever locales it has generated.
constexpr Reason kReasons[] = {
    {ENOENT, "ファイルまたはフォルダーがありません"},
    {EACCES, "アクセスが許可されていません"},
    {EPERM, "操作が許可されていません"},
    {EISDIR, "フォルダーです"},
    {ENOTDIR, "パスの途中にフォルダーでないものがあります"},
    {ENOSPC, "ディスクに空きがありません"},
    {EDQUOT, "ディスクの使用量が上限に達しています"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {EEXIST, "同じ名前のファイルがすでにあります"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {ELOOP, "シンボリックリンクの段数が多すぎます"},
    {EIO, "入出力エラーです"},
    {EBUSY, "使用中です"},
    {EXDEV, "別のファイルシステムへは移せません"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "システム全体で開いているファイルが多すぎます"},
    {ETXTBSY, "実行中のプログラムのファイルです"},
    {EAGAIN, "一時的に使えません"},
    {ENOMEM, "メモリーが足りません"},
    {EFBIG, "ファイルが大きすぎます"},
    {ENOTEMPTY, "フォルダーが空ではありません"},
    {EINTR, "割り込みで中断されました"},
    {ENXIO, "デバイスがないか、相手がいません"},
    {ENODEV, "デバイスがありません"},
    {ESTALE, "ネットワーク上のファイルが見えなくなりました"},
    {ENOLCK, "ロックを使えません"},
    {EOPNOTSUPP, "このファイルシステムではできない操作です"},
    {ETIMEDOUT, "時間切れになりました"},
    {EBADF, "ファイル記述子が正しくありません"},
    {EINVAL, "引数が正しくありません"},
};

std::string CatalogueReason(int errorNumber) {
    // Made once; null where the machine has no Japanese locale.
    static const locale_t japanese = ::newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", nullptr);
    if (japanese != nullptr) {
        return ::strerror_l(errorNumber, japanese);
    }
    return std::strerror(errorNumber);
}

}  // namespace

std::string SystemReason(int errorNumber) {
    for (const Reason& reason : kReasons) {
        if (reason.errorNumber == errorNumber) {
            return std::string(reason.text);
        }
    }
    return CatalogueReason(errorNumber);
}
